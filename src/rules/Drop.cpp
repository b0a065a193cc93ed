/*
 * Works out what dropping a unit on a block does and carries it out on the level. Preview and
 * LegalDrops only ask Decide and change nothing. Apply asks Preview first, then empties the start
 * block through Leave, settles the unit at its target and records the changes in a DropResult. A
 * block is named by tower and floor number; the player's tower is -1 and sits in slot 0 of the
 * tower list. The unit lookup, enemy count, attacked tower and end flags must change along with
 * the floors, which is why Apply updates them in the same call.
 */
#include "rules/Drop.h"

#include <algorithm>
#include <memory>

namespace rules {

namespace {

// A missing floor and a floor without a unit look the same in the result, so a caller that must
// tell them apart checks for null first, as Preview does.
Occupant OccupantOf(const Floor* floor) {
    if (floor == nullptr || !floor->unit)
        return {};
    return {true, floor->unit->side, floor->unit->type, floor->unit->health};
}

// Player units do not count: a tower that holds nothing else is clear.
bool HoldsEnemy(const Tower& tower) {
    return std::any_of(tower.floors.begin(), tower.floors.end(), [](const Floor& floor) {
        return floor.unit && floor.unit->side == GameData::UnitSide::ENEMY;
    });
}

}  // namespace

const char* ToString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Move:
            return "move";
        case Outcome::Merge:
            return "merge";
        case Outcome::FightWon:
            return "fight won";
        case Outcome::FightLost:
            return "fight lost";
        case Outcome::Nothing:
            break;
    }
    return "nothing";
}

const char* ToString(Refusal reason) {
    switch (reason) {
        case Refusal::NoSuchBlock:
            return "no such block";
        case Refusal::NoPlayerUnit:
            return "no player unit";
        case Refusal::SameBlock:
            return "same block";
        case Refusal::DifferentTypes:
            return "different types";
        case Refusal::None:
            break;
    }
    return "none";
}

DropPreview Drop::Preview(const Level& level, const Game::BlockRef& from,
                          const Game::BlockRef& to) {
    const Floor* start = level.Find(from);
    const Floor* end = level.Find(to);
    // Ruled out before Decide, which would take a missing target for an empty block and allow the
    // move.
    if (start == nullptr || end == nullptr)
        return {Outcome::Nothing, Refusal::NoSuchBlock};
    // Two references to one block lead to the same Floor, so comparing the addresses is the
    // same-block test.
    const Decision decision = Decide(OccupantOf(start), OccupantOf(end), start == end);
    return {decision.outcome, decision.reason};
}

// `from` must name a standing floor, since the pointer is not checked; Apply makes sure of it
// through Preview. Floors may be erased and appended here, so a Floor pointer or reference taken
// before the call must not be used after it.
void Drop::Leave(Level& level, const Game::BlockRef& from, DropResult& result) {
    Floor* start = level.FindFloor(from);
    result.emptiedBlock = start->block;
    if (from.tower < 0) {
        // A floor of the player's own tower just stands empty.
        start->unit.reset();
        return;
    }
    // An enemy tower loses the floor; the player's tower gains an empty one on top.
    Tower& enemy = level._towers[static_cast<std::size_t>(from.tower) + 1];
    // Copied out before the erase below, after which `start` no longer points at this floor.
    result.floorLost = LostFloor{from.tower, enemy.info, start->number, start->block};
    level._refs.erase(start->block);
    // The distance from the first floor is the index to erase. Floors behind it move up a place in
    // the list but keep their numbers.
    enemy.floors.erase(enemy.floors.begin() + (start - enemy.floors.data()));

    // The gained floor is known by the address of its own record. Handing the record to
    // _gainedRecords at the end keeps that address valid after this function returns.
    auto record = std::make_shared<const GameData::TowerBlockInfo>();
    Floor gained;
    gained.number = level._nextPlayerFloor++;
    gained.block = record.get();
    level._refs.emplace(gained.block, Level::RefAt(0, gained.number));
    level._towers.front().floors.push_back(gained);
    level._gainedRecords.push_back(std::move(record));
    result.floorGained = GainedFloor{gained.number, gained.block};
}

DropResult Drop::Apply(Level& level, const Game::BlockRef& from, const Game::BlockRef& to) {
    DropResult result;
    result.from = from;
    result.to = to;
    // Set before the early return, so a refused drop still reports the tower under attack.
    result.enemyTowerNow = level._currentEnemyTower;
    const DropPreview preview = Preview(level, from, to);
    result.outcome = preview.outcome;
    result.reason = preview.reason;
    if (preview.outcome == Outcome::Nothing)
        return result;

    // Both are copies because Leave resets or erases the floor the dragged unit stands on. Any
    // outcome but Nothing means that `from` holds a player unit, so the dereference is valid;
    // `target` is empty for a move.
    const Unit dragged = *level.Find(from)->unit;
    const std::optional<Unit> target = level.Find(to)->unit;
    result.dragged = dragged.info;
    // Leaving `from` may shift the floors of its tower, never the floor numbers: `to` is found
    // again by its number afterwards.
    Leave(level, from, result);
    Floor& end = *level.FindFloor(to);
    // The held unit stands at `to` after every outcome but a merge; the unit it was dropped on
    // stays after a merge and leaves after a fight.
    if (dragged.info != nullptr) {
        if (preview.outcome == Outcome::Merge)
            level._unitRefs.erase(dragged.info);
        else
            level._unitRefs.insert_or_assign(dragged.info, to);
    }
    if (target && target->info != nullptr &&
        (preview.outcome == Outcome::FightWon || preview.outcome == Outcome::FightLost)) {
        level._unitRefs.erase(target->info);
    }

    switch (preview.outcome) {
        case Outcome::Move:
            end.unit = dragged;
            result.healthAfter = dragged.health;
            break;
        case Outcome::Merge:
            // The standing unit stays and takes the sum: 3 dropped on 5 gives 8, with a
            // healthGained of 3.
            end.unit->health += dragged.health;
            result.winner = target->info;
            result.removed = dragged.info;
            result.healthGained = dragged.health;
            result.healthAfter = end.unit->health;
            break;
        case Outcome::FightWon: {
            // The player's unit takes the contested block, and the enemy's health.
            Unit winner = dragged;
            // A unit of 7 that beats an enemy of 5 stands there with 12, and healthGained is 5.
            winner.health += target->health;
            end.unit = winner;
            result.winner = dragged.info;
            result.loser = target->info;
            result.removed = target->info;
            result.healthGained = target->health;
            result.healthAfter = winner.health;
            --level._remainingEnemies;
            // The last enemy ends the level before a next tower is chosen, so enemyTowerNow keeps
            // the value from the start of the call.
            if (level._remainingEnemies <= 0) {
                level._won = true;
                result.won = true;
                break;
            }
            const int current = level._currentEnemyTower;
            // HoldsEnemy looks after the winner has replaced the beaten enemy, so that enemy no
            // longer counts. With 2 enemies left, 3 enemy towers and tower 0 clear, the attack
            // moves to tower 1.
            level._currentEnemyTower =
                EnemyTowerAfterWonFight(current, level.enemyTowerCount(), level._remainingEnemies,
                                        !HoldsEnemy(level.enemyTower(current)));
            result.enemyTowerChanged = level._currentEnemyTower != current;
            result.enemyTowerNow = level._currentEnemyTower;
            break;
        }
        case Outcome::FightLost:
            // The contested block records the player's unit, beaten; the enemy keeps its health.
            end.unit = dragged;
            result.winner = target->info;
            result.loser = dragged.info;
            result.removed = dragged.info;
            // This is the winner's health, here the enemy's: a unit of 4 dropped on an enemy of 9
            // reports 9. The enemy count stays as it was.
            result.healthAfter = target->health;
            level._lost = true;
            result.lost = true;
            break;
        case Outcome::Nothing:
            break;
    }
    return result;
}

// Tries each player unit, in whichever tower it stands, against the floors of all towers, in order
// of tower slot and then floor. A level that is over has no legal drops.
std::vector<LegalDrop> LegalDrops(const Level& level) {
    std::vector<LegalDrop> drops;
    if (level.over())
        return drops;
    const auto& towers = level.towers();
    for (std::size_t fromSlot = 0; fromSlot < towers.size(); ++fromSlot) {
        for (const Floor& start : towers[fromSlot].floors) {
            if (!start.unit || start.unit->side != GameData::UnitSide::PLAYER)
                continue;
            // Slot 0, the player's tower, becomes -1 and slot 1 becomes enemy tower 0; Leave goes
            // the other way by adding 1.
            const Game::BlockRef from{static_cast<int>(fromSlot) - 1, start.number};
            for (std::size_t toSlot = 0; toSlot < towers.size(); ++toSlot) {
                for (const Floor& end : towers[toSlot].floors) {
                    // Both floors are at hand and known to exist, so Decide is asked directly,
                    // without the lookups and the missing-block check of Preview.
                    const Decision decision =
                        Decide(OccupantOf(&start), OccupantOf(&end), &start == &end);
                    if (decision.outcome == Outcome::Nothing)
                        continue;
                    drops.push_back({from,
                                     {static_cast<int>(toSlot) - 1, end.number},
                                     {decision.outcome, decision.reason}});
                }
            }
        }
    }
    return drops;
}

}  // namespace rules
