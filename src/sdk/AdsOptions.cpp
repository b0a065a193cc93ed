/*
 * Turns the text of the --ads option, a comma-separated list of key=value items, into an
 * AdsOptions. Parse cuts the list into items and refuses malformed or repeated ones, while
 * ApplyItem checks each value and stores it. The first problem ends the parsing with a one-line
 * message and no options, so a caller never receives a half-applied list. Keys that are not
 * mentioned keep their defaults.
 */
#include <initializer_list>
#include <locale>
#include <set>
#include <sstream>
#include <string>

#include "engine/content/MessageText.h"
#include "sdk/SdkSetup.h"

namespace Sdk {

namespace {

// Pieces of a message, joined in order.
std::string Join(std::initializer_list<std::string_view> pieces) {
    // The pieces are only views, so temporaries such as the result of Quoted must live until this
    // call returns, which they do when written directly in the argument list.
    std::string joined;
    for (std::string_view piece : pieces)
        joined.append(piece);
    return joined;
}

// The list comes from the command line or the page address: a line break in it must not
// break the one-line message.
std::string Quoted(std::string_view text) {
    return Engine::QuoteForMessage(text);
}

// The match is exact: "Ready" or an empty value gives nullopt.
std::optional<AdsOptions::Availability> ParseAvailability(std::string_view value) {
    if (value == "ready")
        return AdsOptions::Availability::Ready;
    if (value == "none")
        return AdsOptions::Availability::None;
    if (value == "fail")
        return AdsOptions::Availability::Fail;
    return std::nullopt;
}

// A non-negative decimal written with digits and at most one point: "0", "1.5", ".5", "2.".
// Signs, exponents, "inf" and "nan" are refused.
std::optional<double> ParseSeconds(std::string_view value) {
    // The character check comes before the stream because the stream alone would accept signs and
    // exponents. "1.2.3" fails at its second point, while "." and an empty value fail for lack of
    // a digit.
    bool sawDigit = false;
    bool sawPoint = false;
    for (char c : value) {
        if (c >= '0' && c <= '9') {
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    // Read in the classic locale so the decimal point is always '.'.
    std::istringstream in{std::string(value)};
    in.imbue(std::locale::classic());
    double seconds = 0;
    // The whole text must be consumed; a number too large for a double makes the extraction fail
    // and is refused too.
    if (!(in >> seconds) || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return seconds;
}

// Applies one key=value item; false with `error` set when the item is refused.
bool ApplyItem(std::string_view key, std::string_view value, AdsOptions& options,
               std::string& error) {
    // Returns false in every case, so a branch can set the message and refuse the item in one
    // statement.
    auto badValue = [&](std::string_view expected) {
        error = Join({"bad value ", Quoted(value), " for ", Quoted(key), " in --ads (expected ",
                      expected, ")"});
        return false;
    };
    if (key == "interstitial" || key == "rewarded") {
        auto availability = ParseAvailability(value);
        if (!availability)
            return badValue("ready, none or fail");
        (key == "interstitial" ? options.interstitial : options.rewarded) = *availability;
        return true;
    }
    if (key == "banner") {
        if (value != "ok" && value != "fail")
            return badValue("ok or fail");
        options.bannerOk = value == "ok";
        return true;
    }
    if (key == "load-seconds" || key == "ad-seconds") {
        auto seconds = ParseSeconds(value);
        if (!seconds)
            return badValue("a non-negative decimal");
        (key == "load-seconds" ? options.loadSeconds : options.adSeconds) = *seconds;
        return true;
    }
    error = Join({"unknown key ", Quoted(key), " in --ads"});
    return false;
}

}  // namespace

// An empty list is valid and means the defaults. `error` is cleared first, so it is non-empty only
// after a failure.
std::optional<AdsOptions> AdsOptions::Parse(std::string_view list, std::string& error) {
    AdsOptions options;
    error.clear();
    if (list.empty())
        return options;

    std::set<std::string, std::less<>> seen;
    std::size_t start = 0;
    for (;;) {
        // The last item has no comma after it, so the end of the list stands in for one. In
        // "banner=ok," the comma is at 9 and the size is 10: the next round starts at 10, finds an
        // empty item and refuses the trailing comma.
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            comma = list.size();
        const std::string_view item = list.substr(start, comma - start);

        if (item.empty()) {
            error = Join({"empty item in --ads ", Quoted(list)});
            return std::nullopt;
        }
        // Only the first "=" separates, so "banner=ok=fail" has the value "ok=fail", which
        // ApplyItem then refuses.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            error = Join({"missing \"=\" in ", Quoted(item), " in --ads"});
            return std::nullopt;
        }
        const std::string_view key = item.substr(0, equals);
        // A repeated key is refused even when both values agree, so the order of items never
        // matters in an accepted list.
        if (seen.contains(key)) {
            error = Join({"duplicate key ", Quoted(key), " in --ads"});
            return std::nullopt;
        }
        if (!ApplyItem(key, item.substr(equals + 1), options, error))
            return std::nullopt;
        seen.emplace(key);
        if (comma == list.size())
            return options;
        start = comma + 1;
    }
}

}  // namespace Sdk
