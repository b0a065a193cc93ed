#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/LevelInfo.h"

namespace Game {

// A block of a level as scripts name it: the player's tower (tower -1) or enemy tower `tower`
// (from 0), and a floor number (1 at the bottom; gained floors continue upwards).
struct BlockRef {
    int tower = -1;
    int floor = 1;

    friend bool operator==(const BlockRef&, const BlockRef&) = default;
    // "player:F" or "enemy:T:F".
    [[nodiscard]] std::string ToString() const;
};

// One drag and drop of the player.
struct SolverMove {
    BlockRef from;
    BlockRef to;
};

struct SolverLimits {
    std::int64_t maxStates = 5'000'000;
};

struct SolveResult {
    bool winnable = false;
    // A shortest winning line (empty when not winnable).
    std::vector<SolverMove> moves;
    std::int64_t statesExplored = 0;
    bool exhausted = true;  // false when the state limit stopped the search
};

// Searches the level's rules (moves, merges, fights, floors lost and gained, any enemy tower
// in reach) for a shortest winning line.
[[nodiscard]] SolveResult SolveLevel(const GameData::LevelInfo& level, const SolverLimits& limits = {});

}  // namespace Game
