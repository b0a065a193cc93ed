#include <charconv>
#include <set>
#include <string>

#include "sdk/SdkSetup.h"

namespace Sdk {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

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
    double seconds = 0;
    auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), seconds,
                                         std::chars_format::fixed);
    if (status != std::errc{} || end != value.data() + value.size())
        return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<AdsOptions> AdsOptions::Parse(std::string_view list, std::string& error) {
    AdsOptions options;
    error.clear();
    if (list.empty())
        return options;

    std::set<std::string, std::less<>> seen;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            comma = list.size();
        std::string_view item = list.substr(start, comma - start);
        start = comma + 1;

        if (item.empty()) {
            error = "empty item in --ads " + Quoted(list);
            return std::nullopt;
        }
        std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            error = "missing \"=\" in " + Quoted(item) + " in --ads";
            return std::nullopt;
        }
        std::string_view key = item.substr(0, equals);
        std::string_view value = item.substr(equals + 1);
        if (seen.contains(key)) {
            error = "duplicate key " + Quoted(key) + " in --ads";
            return std::nullopt;
        }

        auto badValue = [&](std::string_view expected) {
            error = "bad value " + Quoted(value) + " for " + Quoted(key) + " in --ads (expected " +
                    std::string(expected) + ")";
        };
        if (key == "interstitial" || key == "rewarded") {
            auto availability = ParseAvailability(value);
            if (!availability) {
                badValue("ready, none or fail");
                return std::nullopt;
            }
            (key == "interstitial" ? options.interstitial : options.rewarded) = *availability;
        } else if (key == "banner") {
            if (value == "ok") {
                options.bannerOk = true;
            } else if (value == "fail") {
                options.bannerOk = false;
            } else {
                badValue("ok or fail");
                return std::nullopt;
            }
        } else if (key == "load-seconds" || key == "ad-seconds") {
            auto seconds = ParseSeconds(value);
            if (!seconds) {
                badValue("a non-negative decimal");
                return std::nullopt;
            }
            (key == "load-seconds" ? options.loadSeconds : options.adSeconds) = *seconds;
        } else {
            error = "unknown key " + Quoted(key) + " in --ads";
            return std::nullopt;
        }
        seen.emplace(key);
        if (comma == list.size())
            break;
    }
    return options;
}

}  // namespace Sdk
