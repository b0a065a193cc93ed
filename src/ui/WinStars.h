#pragma once

#include <optional>

namespace Game::UI {

// Stars the win screen gives for a level won in `moves` against the level's par: 3 at par (or
// better), 2 within par + 2, 1 beyond; 0 (no stars shown) for a level without a par.
[[nodiscard]] int StarsFor(int moves, std::optional<int> par);

}  // namespace Game::UI
