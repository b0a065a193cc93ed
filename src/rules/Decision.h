#pragma once

#include <cstdint>

#include "data/Enums.h"

namespace rules {

// What letting a held unit go over a block does.
enum class Outcome : std::uint8_t {
    // The drop is refused: nothing changes and the unit goes back to its block.
    Nothing,
    // The unit moves to an empty block.
    Move,
    // The unit joins an own unit of its type, which takes its health.
    Merge,
    // A fight the held unit wins: its health is at least the enemy's.
    FightWon,
    // A fight the enemy wins: the level is lost.
    FightLost,
};

// Why a drop does nothing.
enum class Refusal : std::uint8_t {
    // The drop does something.
    None,
    // One of the two blocks does not stand (never built, or destroyed).
    NoSuchBlock,
    // The block the drag starts on holds no player unit.
    NoPlayerUnit,
    // The unit is let go over its own block.
    SameBlock,
    // A soldier and a giant never merge or fight, on either side.
    DifferentTypes,
};

// The decision of one drop, with its reason when it does nothing.
struct Decision {
    Outcome outcome = Outcome::Nothing;
    Refusal reason = Refusal::None;

    friend constexpr bool operator==(const Decision&, const Decision&) = default;
};

// What stands in a block, as a drop looks at it.
struct Occupant {
    bool present = false;
    GameData::UnitSide side = GameData::UnitSide::PLAYER;
    GameData::UnitType type = GameData::UnitType::SOLDIER;
    std::int64_t health = 0;
};

// The rules of one drop of the unit standing at the start of a drag (`dragged`) over a block
// holding `target`: only a player unit is dragged; then, in the order the level applies them,
// its own block, an empty block, the unit types, the side. Equal health is a win for the
// player. Every part of the game that asks what a drop does asks this.
[[nodiscard]] constexpr Decision Decide(const Occupant& dragged, const Occupant& target,
                                        bool sameBlock) {
    if (!dragged.present || dragged.side != GameData::UnitSide::PLAYER)
        return {Outcome::Nothing, Refusal::NoPlayerUnit};
    if (sameBlock)
        return {Outcome::Nothing, Refusal::SameBlock};
    if (!target.present)
        return {Outcome::Move, Refusal::None};
    if (target.type != dragged.type)
        return {Outcome::Nothing, Refusal::DifferentTypes};
    if (target.side == GameData::UnitSide::PLAYER)
        return {Outcome::Merge, Refusal::None};
    return {dragged.health >= target.health ? Outcome::FightWon : Outcome::FightLost,
            Refusal::None};
}

// The enemy tower under attack once a won fight has played out: the next one when the fight
// left the current tower without enemies and some remain elsewhere, else the same one. With
// no enemy left the level is won instead, and there is no tower past the last.
[[nodiscard]] constexpr int EnemyTowerAfterWonFight(int current, int enemyTowers,
                                                    std::int64_t remainingEnemies,
                                                    bool currentTowerClear) {
    if (remainingEnemies > 0 && currentTowerClear && current + 1 < enemyTowers)
        return current + 1;
    return current;
}

// A name for logs and test rows: "move", "merge", "fight won", "fight lost", "nothing".
[[nodiscard]] const char* ToString(Outcome outcome);
// "none", "no such block", "no player unit", "same block", "different types".
[[nodiscard]] const char* ToString(Refusal reason);

}  // namespace rules
