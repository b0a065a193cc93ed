#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Quotes text from outside (a name, a path, a value) for a one-line message: in double quotes,
// with control characters, quotes, backslashes and bytes that are not UTF-8 escaped (\n, \t,
// \", \\, \xHH), and cut after 80 characters with "…", so a message stays one readable line
// whatever it quotes.
[[nodiscard]] std::string QuoteForMessage(std::string_view text);

// The same escapes without the quotes, cut after `maxCharacters` (for file names and JSON
// paths, which are built from names found in content).
[[nodiscard]] std::string EscapeForMessage(std::string_view text, std::size_t maxCharacters);

}  // namespace Engine
