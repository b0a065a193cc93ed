#pragma once

#include <string>

namespace Game {

// A block of a level as scripts and the solver name it: the player's tower (tower -1) or enemy
// tower `tower` (from 0), and a floor number (1 at the bottom; gained floors continue upwards).
struct BlockRef {
    int tower = -1;
    int floor = 1;

    friend bool operator==(const BlockRef&, const BlockRef&) = default;
    // "player:F" or "enemy:T:F".
    [[nodiscard]] std::string ToString() const;
};

}  // namespace Game
