#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Game {

// A block of a level as scripts and the solver name it: the player's tower (tower -1) or enemy
// tower `tower` (from 0), and a floor number (1 at the bottom; gained floors continue upwards).
struct BlockRef {
    int tower = -1;
    int floor = 1;

    friend bool operator==(const BlockRef&, const BlockRef&) = default;
    // "player:F" or "enemy:T:F".
    [[nodiscard]] std::string ToString() const;
    // Reads "player:F" or "enemy:T:F" (T from 0, F from 1); empty for anything else.
    [[nodiscard]] static std::optional<BlockRef> Parse(std::string_view text);
};

}  // namespace Game
