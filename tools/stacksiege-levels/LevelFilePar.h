#pragma once

#include <optional>
#include <string>

namespace Game {

// The text of a level file with its top-level `par` member set to `par` (added before the
// closing brace when there is none) or, for no par, taken out. Everything else, the
// hand-made layout included, stays as it was. Throws std::runtime_error when the text is not
// one JSON object.
[[nodiscard]] std::string WithPar(const std::string& text, std::optional<int> par);

}  // namespace Game
