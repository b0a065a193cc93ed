#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/BlockRef.h"
#include "data/LevelInfo.h"
#include "rules/Decision.h"
#include "rules/Level.h"

namespace rules {

// A floor an enemy tower lost: its unit left it, and the floors above slide down.
struct LostFloor {
    // The enemy tower (0 first) and its record.
    int tower = 0;
    const GameData::TowerInfo* towerInfo = nullptr;
    // The floor's fixed number and record.
    int floor = 1;
    const GameData::TowerBlockInfo* block = nullptr;

    friend bool operator==(const LostFloor&, const LostFloor&) = default;
};

// An empty floor the player's tower gained on top, with a new record the level owns.
struct GainedFloor {
    int floor = 1;
    const GameData::TowerBlockInfo* block = nullptr;

    friend bool operator==(const GainedFloor&, const GainedFloor&) = default;
};

// What applying a drop changed.
struct DropResult {
    Outcome outcome = Outcome::Nothing;
    Refusal reason = Refusal::None;
    Game::BlockRef from;
    Game::BlockRef to;
    // The block the held unit left (null when nothing happened).
    const GameData::TowerBlockInfo* emptiedBlock = nullptr;
    // At most one floor is lost (the emptied block, when it stood in an enemy tower) and then
    // one gained.
    std::optional<LostFloor> floorLost;
    std::optional<GainedFloor> floorGained;
    // The held unit; after a merge, the unit it joined; after a fight, winner and loser.
    const GameData::UnitInfo* dragged = nullptr;
    const GameData::UnitInfo* winner = nullptr;
    const GameData::UnitInfo* loser = nullptr;
    // The unit that leaves the level: the held unit of a merge (at once) or a fight's loser
    // (after the fight's pause).
    const GameData::UnitInfo* removed = nullptr;
    // Health the surviving unit gained (the merged unit's, the defeated enemy's; 0 when the
    // enemy won), and the health of the unit that then stands at `to`: the mover, the merged
    // unit or the winner.
    std::int32_t healthGained = 0;
    std::int32_t healthAfter = 0;
    // Whether a won fight moved the attack on to the next enemy tower, and the tower now.
    bool enemyTowerChanged = false;
    int enemyTowerNow = 0;
    bool won = false;
    bool lost = false;
};

// What a drop would do, without doing it.
struct DropPreview {
    Outcome outcome = Outcome::Nothing;
    Refusal reason = Refusal::None;

    friend bool operator==(const DropPreview&, const DropPreview&) = default;
};

// The rules of a drag and drop of the player: the drag starts on `from` (a block holding a
// player unit) and ends over `to`.
class Drop {
public:
    [[nodiscard]] static DropPreview Preview(const Level& level, const Game::BlockRef& from,
                                             const Game::BlockRef& to);
    // Applies the drop to the level, fights' consequences included (the loser's removal, the
    // next enemy tower, the win), and tells what changed. A refused drop changes nothing.
    static DropResult Apply(Level& level, const Game::BlockRef& from, const Game::BlockRef& to);

private:
    // The floor numbers lost and gained when the held unit leaves `from`.
    static void Leave(Level& level, const Game::BlockRef& from, DropResult& result);
};

// A drop the rules do not refuse, with what it would do.
struct LegalDrop {
    Game::BlockRef from;
    Game::BlockRef to;
    DropPreview preview;

    friend bool operator==(const LegalDrop&, const LegalDrop&) = default;
};

// Every drop of the position that does something, from each player unit (towers in slot
// order, floors bottom first) to each other standing floor in the same order, whatever the
// camera shows. None once the level is over.
[[nodiscard]] std::vector<LegalDrop> LegalDrops(const Level& level);

}  // namespace rules
