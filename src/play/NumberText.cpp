/*
 * Reads numbers strictly: the characters are checked by hand before the library converts them, and
 * refused text gives an empty result rather than an exception.
 */
#include "play/NumberText.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace Game {

std::optional<std::uint64_t> ParseWholeNumber(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    std::uint64_t value = 0;
    // After the digit check the failure left to catch is overflow: 18446744073709551615 is read,
    // 18446744073709551616 is refused.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseNonNegativeDecimal(std::string_view text) {
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    // strtod accepts exactly this shape; the checks above keep out what it would also accept
    // (signs, exponents, hexadecimal, inf and nan).
    try {
        // stod throws when the value does not fit a double, as for a 1 followed by 400 zeros.
        return std::stod(std::string(text));
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::optional<double> ParseDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        // The rest goes to the unsigned reader, so "--5" and a lone "-" are refused.
        auto magnitude = ParseNonNegativeDecimal(text.substr(1));
        if (!magnitude)
            return std::nullopt;
        return -*magnitude;
    }
    return ParseNonNegativeDecimal(text);
}

}  // namespace Game
