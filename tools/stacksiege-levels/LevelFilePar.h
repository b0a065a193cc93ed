#pragma once

#include <optional>
#include <string>

namespace Game {

// The text of a level file with its top-level `par` member set to `par` (added before the
// closing brace when there is none) or, for no par, taken out. The member is found by its key
// as the parser reads it, whatever escapes spell it, and a repeated one is left once (set) or
// not at all (taken out). Everything else, the hand-made layout included, stays as it was.
// Throws std::runtime_error when the text is not exactly one JSON object (a NUL byte
// included), and when the result would not read back as the same level with only its par
// changed.
[[nodiscard]] std::string WithPar(const std::string& text, std::optional<int> par);

}  // namespace Game
