#pragma once

#include "data/LevelInfo.h"

namespace Game {

// What letting the held unit go over a block would do, as the floor under the pointer shows it.
enum class DropOutcome {
    // Nothing: the unit's own block, or a unit of the other type.
    Nothing,
    // The unit moves to an empty block, or merges with an own unit of its type.
    MoveOrMerge,
    // A fight the held unit wins (its health at least the enemy's).
    Fight,
    // A fight the enemy wins: the level would be lost.
    LosingFight,
};

// The outcome of dropping `dragged` (with `draggedHealth`) over a block that holds `target`
// (null for an empty block, with `targetHealth`); `ownBlock` is true for the block the dragged
// unit stands in. The same reading of the rules as the level's own.
[[nodiscard]] DropOutcome ClassifyDrop(const GameData::UnitInfo& dragged, int draggedHealth,
                                       const GameData::UnitInfo* target, int targetHealth,
                                       bool ownBlock);

}  // namespace Game
