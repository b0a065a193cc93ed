#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Game {

// Reads a whole number from 0 up, digits only; empty for anything else (signs, spaces,
// fractions, a value beyond 64 bits).
[[nodiscard]] std::optional<std::uint64_t> ParseWholeNumber(std::string_view text);

// Reads a decimal such as "2", "0.5", "3." or ".25": digits with at most one point, no sign,
// no exponent; empty for anything else.
[[nodiscard]] std::optional<double> ParseNonNegativeDecimal(std::string_view text);

// The same with an optional leading minus sign, for screen coordinates.
[[nodiscard]] std::optional<double> ParseDecimal(std::string_view text);

}  // namespace Game
