#include "ui/WinStars.h"

namespace Game::UI {

namespace {

// Moves over par that still earn two stars.
constexpr int kTwoStarSlack = 2;

}  // namespace

int StarsFor(int moves, std::optional<int> par) {
    if (!par)
        return 0;
    if (moves <= *par)
        return 3;
    if (moves <= *par + kTwoStarSlack)
        return 2;
    return 1;
}

}  // namespace Game::UI
