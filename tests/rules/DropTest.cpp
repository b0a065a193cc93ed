/*
 * Checks the rules for dropping one unit on another block: refusals, moves, merges, fights, floors
 * passing between towers, and the end of a level. Short unit codes are built into level records, a
 * rules::Level is made from them, and its state is turned back into one line of text to compare. A
 * table drives most of the checks: each row plays its opening drops, previews one more, applies it
 * and compares everything reported. Later tests cover identity of records, copies of a position,
 * positions that must be refused and the list of legal drops. The level records must outlive a
 * Level made from them, since it points back into them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/BlockRef.h"
#include "data/LevelInfo.h"
#include "rules/Drop.h"
#include "rules/Level.h"

namespace {

using Game::BlockRef;
using GameData::UnitSide;
using GameData::UnitType;
using rules::Outcome;
using rules::Refusal;

// A level written as towers of units, bottom first, the player's tower first: "S5" a player
// soldier of health 5, "G2" a player giant, lower case the enemy's ("s3", "g1").
using Towers = std::vector<std::vector<std::string>>;

// Builds one tower, bottom floor first. The side of a unit comes from the case of its letter and
// not from the tower, so a player's unit can start in an enemy tower, as "S1" does in the row
// EnemiesAreCountedByBlocks. A letter other than G gives a soldier, and the digits after it are
// the health.
std::unique_ptr<GameData::TowerInfo> TowerOf(const std::vector<std::string>& units, UnitSide side) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    tower->side = side;
    for (const std::string& unit : units) {
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        // The casts to unsigned char are needed because isupper and toupper are undefined for a
        // negative char.
        block->initialUnitInfo = std::make_unique<GameData::UnitInfo>(GameData::UnitInfo{
            .unitSide = std::isupper(static_cast<unsigned char>(unit[0])) ? UnitSide::PLAYER
                                                                          : UnitSide::ENEMY,
            .unitType = std::toupper(static_cast<unsigned char>(unit[0])) == 'G'
                            ? UnitType::GIANT
                            : UnitType::SOLDIER,
            .startingHealth = std::stoi(unit.substr(1)),
        });
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

// The first tower is the player's and must be there, or at() throws. The others become enemy
// towers with their index lowered by one, so towers[1] is enemy tower 0. The caller must hold on
// to the result for as long as a Level made from it is in use.
std::unique_ptr<GameData::LevelInfo> LevelOf(const Towers& towers) {
    auto level = std::make_unique<GameData::LevelInfo>();
    level->playerTower = TowerOf(towers.at(0), UnitSide::PLAYER);
    for (std::size_t i = 1; i < towers.size(); ++i)
        level->enemyTowers.push_back(TowerOf(towers[i], UnitSide::ENEMY));
    return level;
}

// The position as text: each tower's standing floors as "number:unit" ("." for empty), the
// towers parted by " | ", then the enemy tower under attack, the enemies left and the end.
std::string Text(const rules::Level& level) {
    std::string text;
    // A tower that has lost its floors still gets its bar, so tower numbers can be read off the
    // text. "1:. 2:S1 3:. | | 1:S8 @1 #0 won" has an empty enemy tower 0 between the two bars.
    for (const rules::Tower& tower : level.towers()) {
        if (!text.empty())
            text += " |";
        for (const rules::Floor& floor : tower.floors) {
            text += ' ';
            // The floor's own number is written, not its place in the list, so a tower whose first
            // floor is gone starts at 2.
            text += std::to_string(floor.number);
            text += ':';
            if (!floor.unit) {
                text += ".";
                continue;
            }
            char letter = floor.unit->type == UnitType::GIANT ? 'G' : 'S';
            // The case follows the unit's side, the reverse of how TowerOf reads it. A unit shown
            // in an enemy tower in upper case is thus a player's unit standing on a captured
            // block.
            if (floor.unit->side == UnitSide::ENEMY)
                letter = static_cast<char>(std::tolower(letter));
            text += letter;
            text += std::to_string(floor.unit->health);
        }
    }
    text += " @" + std::to_string(level.currentEnemyTower()) + " #" +
            std::to_string(level.remainingEnemies());
    if (level.won())
        text += " won";
    if (level.lost())
        text += " lost";
    // Each floor is written with a space before it, so the text starts with one to drop.
    return text.substr(1);
}

// The player's tower has the number -1 in a block reference. Floors count from 1.
BlockRef P(int floor) {
    return {-1, floor};
}
// Enemy towers count from 0, so E(0, 1) is the bottom floor of the first one.
BlockRef E(int tower, int floor) {
    return {tower, floor};
}

struct Move {
    BlockRef from;
    BlockRef to;
};

// One drop of one position. The position is the level's start after `opening` (drops that
// must do something); the row then names the drop and everything it must change.
struct DropRow {
    // Used as the name of the test, so it must be unique and made of letters and digits. The rows
    // name their fields, and C++ wants those in the order declared here, so moving a field breaks
    // the rows.
    std::string name;
    Towers towers{};
    // Needed for positions that a level can't start in, such as one with an empty or captured
    // floor.
    std::vector<Move> opening{};
    Move drop{};
    // The defaults describe a drop that does nothing, so a refusal row gives just its reason, and
    // a row for a drop that works gives its outcome and leaves the reason at None.
    Outcome outcome = Outcome::Nothing;
    Refusal reason = Refusal::None;
    // The position afterwards (see Text); the position before when the drop does nothing.
    std::string after;
    // What the surviving unit gains: the health of the dragged unit in a merge, or of the beaten
    // enemy in a won fight. It stays 0 for a move and a lost fight.
    std::int32_t healthGained = 0;
    // The health of the unit that comes out on top. In a lost fight that is the enemy: 5 against 7
    // gives 7, although the text of the position then shows the player's S5 on that block.
    std::int32_t healthAfter = 0;
    // The enemy tower and floor number lost, and the player's floor number gained.
    std::optional<std::pair<int, int>> lost{};
    // One above the highest floor the player's tower has had, whether or not the floors below are
    // occupied. A tower that starts with two floors gains number 3.
    std::optional<int> gained{};
    // True when the drop moves the attack to another enemy tower. Clearing a tower that is not
    // under attack leaves it false.
    bool towerChanged = false;
};

class DropRows : public testing::TestWithParam<DropRow> {};

// Plays a row in a fixed order: build the level, make the opening drops, preview, note the records
// involved, apply, compare. In MoveOutOfACapturedFloorMovesTheFloorOver, the S5 first beats s1 and
// becomes S6 in the enemy tower. Dropping it back on P(1) then takes floor 1 from that tower and
// gives the player an empty floor 2, so the text reads "1:S6 2:. | 2:s2 3:s3 @0 #2".
TEST_P(DropRows, PreviewAndApplyFollowTheRules) {
    const DropRow& row = GetParam();
    const auto info = LevelOf(row.towers);
    rules::Level level(*info);
    for (const Move& move : row.opening) {
        const rules::DropResult opened = rules::Drop::Apply(level, move.from, move.to);
        // An opening drop that does nothing would leave a position other than the one the row
        // describes, so the test stops here instead of failing in confusing ways further on.
        ASSERT_NE(opened.outcome, Outcome::Nothing)
            << move.from.ToString() << " -> " << move.to.ToString();
    }
    const std::string before = Text(level);

    const rules::DropPreview preview = rules::Drop::Preview(level, row.drop.from, row.drop.to);
    // Names are compared instead of enum values so that a failure prints words. Making one side a
    // std::string ensures that the text is compared and not two pointers.
    EXPECT_EQ(rules::ToString(preview.outcome), std::string(rules::ToString(row.outcome)));
    EXPECT_EQ(rules::ToString(preview.reason), std::string(rules::ToString(row.reason)));
    EXPECT_EQ(Text(level), before) << "a preview changes nothing";

    // Looked up before the drop is applied, because applying it can take the floor away. After
    // that the test uses just the definition records noted below, not these two pointers.
    const rules::Floor* start = level.Find(row.drop.from);
    const rules::Floor* end = level.Find(row.drop.to);
    // Null when the reference names no standing floor, or a floor without a unit. Rows such as
    // OntoAFloorNeverBuilt and FromAnEmptyFloor get here with nulls.
    const GameData::UnitInfo* dragged = start && start->unit ? start->unit->info : nullptr;
    const GameData::UnitInfo* target = end && end->unit ? end->unit->info : nullptr;
    const GameData::TowerBlockInfo* leftBlock = start ? start->block : nullptr;

    const rules::DropResult result = rules::Drop::Apply(level, row.drop.from, row.drop.to);
    // A preview must foretell what applying the same drop does, for refusals as well.
    EXPECT_EQ(result.outcome, preview.outcome);
    EXPECT_EQ(result.reason, preview.reason);
    // For a refusal the row's text is the position before the drop, so this also shows that a
    // refused drop leaves the level alone.
    EXPECT_EQ(Text(level), row.after);
    EXPECT_EQ(result.healthGained, row.healthGained);
    EXPECT_EQ(result.healthAfter, row.healthAfter);
    EXPECT_EQ(result.enemyTowerChanged, row.towerChanged);
    // Set even when the attack stays where it was, or when the drop did nothing.
    EXPECT_EQ(result.enemyTowerNow, level.currentEnemyTower());
    EXPECT_EQ(result.won, level.won());
    EXPECT_EQ(result.lost, level.lost());

    // A floor is lost when a unit is dragged off a captured block in an enemy tower, whether it
    // then moves, merges or fights. The floor lost is the one the drag started from.
    if (row.lost) {
        ASSERT_TRUE(result.floorLost.has_value());
        EXPECT_EQ(result.floorLost->tower, row.lost->first);
        EXPECT_EQ(result.floorLost->floor, row.lost->second);
        EXPECT_EQ(result.floorLost->block, leftBlock);
        EXPECT_EQ(result.floorLost->towerInfo, level.enemyTower(row.lost->first).info);
        EXPECT_FALSE(level.RefOf(leftBlock).has_value()) << "a lost floor no longer stands";
    } else {
        EXPECT_FALSE(result.floorLost.has_value());
    }
    if (row.gained) {
        ASSERT_TRUE(result.floorGained.has_value());
        EXPECT_EQ(result.floorGained->floor, *row.gained);
        ASSERT_NE(result.floorGained->block, nullptr);
        // The gained floor has no record in the level's definition, so the level itself must own
        // one for it.
        EXPECT_TRUE(level.OwnsRecord(result.floorGained->block));
        EXPECT_EQ(level.RefOf(result.floorGained->block), P(*row.gained));
        // The new floor arrives empty, and its record names no starting unit.
        EXPECT_EQ(result.floorGained->block->initialUnitInfo, nullptr);
    } else {
        EXPECT_FALSE(result.floorGained.has_value());
    }

    // Who won, lost, left and went: by identity.
    switch (row.outcome) {
        case Outcome::Nothing:
            EXPECT_EQ(result.emptiedBlock, nullptr);
            EXPECT_EQ(result.removed, nullptr);
            break;
        // The unit keeps its record and is found at the new block. Nobody leaves the level.
        case Outcome::Move:
            EXPECT_EQ(result.emptiedBlock, leftBlock);
            EXPECT_EQ(level.BlockOf(dragged), row.drop.to);
            EXPECT_EQ(result.removed, nullptr);
            break;
        // The unit dropped on survives with the joint health, and the dragged one is gone: S3
        // dropped on S4 leaves one S7, which is the record of the S4.
        case Outcome::Merge:
            EXPECT_EQ(result.emptiedBlock, leftBlock);
            EXPECT_EQ(result.winner, target);
            EXPECT_EQ(result.removed, dragged);
            EXPECT_FALSE(level.BlockOf(dragged).has_value());
            EXPECT_EQ(level.BlockOf(target), row.drop.to);
            break;
        // Winner and loser swap with the outcome, and the loser is reported as removed. An equal
        // fight goes to the player: 5 against 5 is won and leaves 10.
        case Outcome::FightWon:
        case Outcome::FightLost:
            EXPECT_EQ(result.emptiedBlock, leftBlock);
            EXPECT_EQ(result.winner, row.outcome == Outcome::FightWon ? dragged : target);
            EXPECT_EQ(result.loser, row.outcome == Outcome::FightWon ? target : dragged);
            EXPECT_EQ(result.removed, result.loser);
            // Either way the contested block records the player's unit.
            EXPECT_EQ(level.BlockOf(dragged), row.drop.to);
            // The enemy's record has no block after a lost fight either, although the enemy is the
            // winner then.
            EXPECT_FALSE(level.BlockOf(target).has_value());
            break;
    }
}

// Every rule of a drop, of the fight, of the floors lost and gained and of the enemy tower
// under attack.
INSTANTIATE_TEST_SUITE_P(Rules, DropRows,
                         testing::Values(
                             // Refusals, in the order they are tested.
                             DropRow{.name = "OwnBlock",
                                     .towers = {{"S5"}, {"s1"}},
                                     .drop = {P(1), P(1)},
                                     .reason = Refusal::SameBlock,
                                     .after = "1:S5 | 1:s1 @0 #1"},
                             DropRow{.name = "SoldierOnEnemyGiant",
                                     .towers = {{"S5"}, {"g1"}},
                                     .drop = {P(1), E(0, 1)},
                                     .reason = Refusal::DifferentTypes,
                                     .after = "1:S5 | 1:g1 @0 #1"},
                             DropRow{.name = "SoldierOnOwnGiant",
                                     .towers = {{"S5", "G1"}, {"s1"}},
                                     .drop = {P(1), P(2)},
                                     .reason = Refusal::DifferentTypes,
                                     .after = "1:S5 2:G1 | 1:s1 @0 #1"},
                             DropRow{.name = "FromAnEnemy",
                                     .towers = {{"S5"}, {"s1", "s2"}},
                                     .drop = {E(0, 1), E(0, 2)},
                                     .reason = Refusal::NoPlayerUnit,
                                     .after = "1:S5 | 1:s1 2:s2 @0 #2"},
                             DropRow{.name = "FromAnEmptyFloor",
                                     .towers = {{"S5", "S1"}, {"s1", "s1"}},
                                     .opening = {{P(1), E(0, 1)}},
                                     .drop = {P(1), P(2)},
                                     .reason = Refusal::NoPlayerUnit,
                                     .after = "1:. 2:S1 | 1:S6 2:s1 @0 #1"},
                             DropRow{.name = "OntoAFloorNeverBuilt",
                                     .towers = {{"S5"}, {"s1"}},
                                     .drop = {P(1), P(2)},
                                     .reason = Refusal::NoSuchBlock,
                                     .after = "1:S5 | 1:s1 @0 #1"},
                             DropRow{.name = "OntoATowerThatIsNot",
                                     .towers = {{"S5"}, {"s1"}},
                                     .drop = {P(1), E(1, 1)},
                                     .reason = Refusal::NoSuchBlock,
                                     .after = "1:S5 | 1:s1 @0 #1"},
                             DropRow{.name = "OntoALostFloor",
                                     .towers = {{"S5"}, {"s1", "s1"}},
                                     .opening = {{P(1), E(0, 1)}, {E(0, 1), P(1)}},
                                     .drop = {P(1), E(0, 1)},
                                     .reason = Refusal::NoSuchBlock,
                                     .after = "1:S6 2:. | 2:s1 @0 #1"},
                             // Moves.
                             DropRow{.name = "MoveWithinThePlayersTowerChangesNoTower",
                                     .towers = {{"S5", "S1"}, {"s1", "s1"}},
                                     .opening = {{P(1), E(0, 1)}},
                                     .drop = {P(2), P(1)},
                                     .outcome = Outcome::Move,
                                     .after = "1:S1 2:. | 1:S6 2:s1 @0 #1",
                                     .healthAfter = 1},
                             DropRow{.name = "MoveOutOfACapturedFloorMovesTheFloorOver",
                                     .towers = {{"S5"}, {"s1", "s2", "s3"}},
                                     .opening = {{P(1), E(0, 1)}},
                                     .drop = {E(0, 1), P(1)},
                                     .outcome = Outcome::Move,
                                     .after = "1:S6 2:. | 2:s2 3:s3 @0 #2",
                                     .healthAfter = 6,
                                     .lost = std::pair{0, 1},
                                     .gained = 2},
                             DropRow{.name = "MoveOntoAGainedFloor",
                                     .towers = {{"S5", "S1"}, {"s1", "s9"}},
                                     .opening = {{P(1), E(0, 1)}, {E(0, 1), P(1)}},
                                     .drop = {P(2), P(3)},
                                     .outcome = Outcome::Move,
                                     .after = "1:S6 2:. 3:S1 | 2:s9 @0 #1",
                                     .healthAfter = 1},
                             DropRow{.name = "GainedFloorsKeepCountingUpwards",
                                     .towers = {{"S5"}, {"s1", "s1", "s9"}},
                                     .opening = {{P(1), E(0, 1)}, {E(0, 1), P(1)}, {P(1), E(0, 2)}},
                                     .drop = {E(0, 2), P(1)},
                                     .outcome = Outcome::Move,
                                     .after = "1:S7 2:. 3:. | 3:s9 @0 #1",
                                     .healthAfter = 7,
                                     .lost = std::pair{0, 2},
                                     .gained = 3},
                             // Merges.
                             DropRow{.name = "MergeAddsTheHeldUnitsHealth",
                                     .towers = {{"S3", "S4"}, {"s1"}},
                                     .drop = {P(1), P(2)},
                                     .outcome = Outcome::Merge,
                                     .after = "1:. 2:S7 | 1:s1 @0 #1",
                                     .healthGained = 3,
                                     .healthAfter = 7},
                             DropRow{.name = "GiantsMergeToo",
                                     .towers = {{"G2", "G9"}, {"g1"}},
                                     .drop = {P(2), P(1)},
                                     .outcome = Outcome::Merge,
                                     .after = "1:G11 2:. | 1:g1 @0 #1",
                                     .healthGained = 9,
                                     .healthAfter = 11},
                             DropRow{.name = "MergeFromACapturedFloorMovesTheFloorOver",
                                     .towers = {{"S5", "S2"}, {"s1", "s4"}},
                                     .opening = {{P(1), E(0, 1)}},
                                     .drop = {E(0, 1), P(2)},
                                     .outcome = Outcome::Merge,
                                     .after = "1:. 2:S8 3:. | 2:s4 @0 #1",
                                     .healthGained = 6,
                                     .healthAfter = 8,
                                     .lost = std::pair{0, 1},
                                     .gained = 3},
                             // Fights.
                             DropRow{.name = "StrongerPlayerWinsAndTakesTheHealth",
                                     .towers = {{"S7"}, {"s5", "s1"}},
                                     .drop = {P(1), E(0, 1)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. | 1:S12 2:s1 @0 #1",
                                     .healthGained = 5,
                                     .healthAfter = 12},
                             DropRow{.name = "EqualHealthIsAWin",
                                     .towers = {{"S5"}, {"s5", "s1"}},
                                     .drop = {P(1), E(0, 1)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. | 1:S10 2:s1 @0 #1",
                                     .healthGained = 5,
                                     .healthAfter = 10},
                             DropRow{.name = "WeakerPlayerLosesAndTheEnemyKeepsItsHealth",
                                     .towers = {{"S5"}, {"s7"}},
                                     .drop = {P(1), E(0, 1)},
                                     .outcome = Outcome::FightLost,
                                     .after = "1:. | 1:S5 @0 #1 lost",
                                     .healthAfter = 7},
                             DropRow{.name = "FightFromACapturedFloorInTheSameTower",
                                     .towers = {{"S5"}, {"s1", "s2", "s3"}},
                                     .opening = {{P(1), E(0, 1)}},
                                     .drop = {E(0, 1), E(0, 2)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. 2:. | 2:S8 3:s3 @0 #1",
                                     .healthGained = 2,
                                     .healthAfter = 8,
                                     .lost = std::pair{0, 1},
                                     .gained = 2},
                             DropRow{.name = "ClearingTheTowerMovesTheAttackOn",
                                     .towers = {{"S5"}, {"s1"}, {"s2"}},
                                     .drop = {P(1), E(0, 1)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. | 1:S6 | 1:s2 @1 #1",
                                     .healthGained = 1,
                                     .healthAfter = 6,
                                     .towerChanged = true},
                             DropRow{.name = "ATowerWithEnemiesLeftKeepsTheAttack",
                                     .towers = {{"S5"}, {"s1", "s1"}, {"s2"}},
                                     .drop = {P(1), E(0, 2)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. | 1:s1 2:S6 | 1:s2 @0 #2",
                                     .healthGained = 1,
                                     .healthAfter = 6},
                             DropRow{.name = "ClearingALaterTowerKeepsTheAttack",
                                     .towers = {{"S5"}, {"s1"}, {"s2"}},
                                     .drop = {P(1), E(1, 1)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. | 1:s1 | 1:S7 @0 #1",
                                     .healthGained = 2,
                                     .healthAfter = 7},
                             DropRow{.name = "TheLastEnemyWinsTheLevel",
                                     .towers = {{"S5", "S1"}, {"s1"}, {"s2"}},
                                     .opening = {{P(1), E(0, 1)}},
                                     .drop = {E(0, 1), E(1, 1)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. 2:S1 3:. | | 1:S8 @1 #0 won",
                                     .healthGained = 2,
                                     .healthAfter = 8,
                                     .lost = std::pair{0, 1},
                                     .gained = 3},
                             // Enemies are counted by the enemy towers' blocks: a player unit
                             // standing in one at the start keeps the count above zero.
                             DropRow{.name = "EnemiesAreCountedByBlocks",
                                     .towers = {{"S5"}, {"s1", "S1"}, {"s2"}},
                                     .drop = {P(1), E(0, 1)},
                                     .outcome = Outcome::FightWon,
                                     .after = "1:. | 1:S6 2:S1 | 1:s2 @1 #2",
                                     .healthGained = 1,
                                     .healthAfter = 6,
                                     .towerChanged = true}),
                         [](const auto& info) { return info.param.name; });

// Enemies left are 3 here: s1, g3 and s4. The attack starts at enemy tower 0.
TEST(RulesLevel, StartsFromTheDefinition) {
    const auto info = LevelOf({{"S5", "G2"}, {"s1", "g3"}, {"s4"}});
    const rules::Level level(*info);

    EXPECT_EQ(Text(level), "1:S5 2:G2 | 1:s1 2:g3 | 1:s4 @0 #3");
    EXPECT_EQ(level.info(), info.get());
    EXPECT_EQ(level.playerTower().info, info->playerTower.get());
    EXPECT_EQ(level.enemyTower(1).info, info->enemyTowers[1].get());
    // Index 1 in the definition is floor 2 in the level. The same block is looked up by its
    // reference, by its record and by the unit that starts on it, and the three must agree.
    const auto* block = info->enemyTowers[0]->towerBlocks[1].get();
    EXPECT_EQ(level.RefOf(block), E(0, 2));
    EXPECT_EQ(level.Find(E(0, 2))->block, block);
    EXPECT_EQ(level.BlockOf(block->initialUnitInfo.get()), E(0, 2));
    EXPECT_FALSE(level.over());
}

// Two units with equal fields are two units: the rules follow records, not values.
TEST(RulesLevel, UnitsAreTheirRecords) {
    const auto info = LevelOf({{"S3", "S3"}, {"s1"}});
    rules::Level level(*info);
    const auto* first = info->playerTower->towerBlocks[0]->initialUnitInfo.get();
    const auto* second = info->playerTower->towerBlocks[1]->initialUnitInfo.get();

    // Both units are soldiers of health 3, so a lookup by value could not tell which one was
    // dragged and which one remains.
    const rules::DropResult merged = rules::Drop::Apply(level, P(1), P(2));

    EXPECT_EQ(merged.removed, first);
    EXPECT_EQ(merged.winner, second);
    EXPECT_FALSE(level.BlockOf(first).has_value());
    EXPECT_EQ(level.BlockOf(second), P(2));
}

// A copy of a position plays on alone, and the floors the original gained keep their records.
TEST(RulesLevel, CopiesPlayOnAlone) {
    const auto info = LevelOf({{"S5"}, {"s1", "s9"}});
    auto original = std::make_unique<rules::Level>(*info);
    rules::Drop::Apply(*original, P(1), E(0, 1));
    // The S6 won in the first drop goes home, so the player gains floor 2, whose record is owned
    // by the level and not by info.
    const rules::DropResult left = rules::Drop::Apply(*original, E(0, 1), P(1));
    const rules::Level copy = *original;

    // Moves the unit in the original after the copy was taken. The copy must still show it on
    // floor 1.
    rules::Drop::Apply(*original, P(1), P(2));
    // The original goes away while the copy and the noted pointer stay, so the gained floor's
    // record has to live as long as a level that contains it.
    original.reset();

    EXPECT_EQ(Text(copy), "1:S6 2:. | 2:s9 @0 #1");
    ASSERT_TRUE(left.floorGained.has_value());
    EXPECT_TRUE(copy.OwnsRecord(left.floorGained->block));
    EXPECT_EQ(copy.RefOf(left.floorGained->block), P(2));
}

// A position given directly as towers, the enemy tower under attack and the number of enemies
// left, without level records. The defaults fit a level with a single enemy, so a row spells out
// little more than what makes it invalid.
struct HandMadeRow {
    std::string name;
    std::vector<rules::Tower> towers{};
    int current = 0;
    int remaining = 1;
};

class HandMadeRows : public testing::TestWithParam<HandMadeRow> {};

TEST_P(HandMadeRows, RefusesWhatIsNoPosition) {
    const HandMadeRow& row = GetParam();
    // The parentheses are needed because the preprocessor would take the commas in the braces as
    // separating macro arguments. A different type of exception fails the test as well.
    EXPECT_THROW((rules::Level{row.towers, row.current, row.remaining}), std::invalid_argument);
}

// Makes an occupied floor with a soldier. The null pointers stand for the block and unit records,
// which a position made by hand does not have.
rules::Floor FloorOf(int number, UnitSide side, std::int32_t health) {
    return {number, nullptr, rules::Unit{UnitType::SOLDIER, side, health, nullptr}};
}

// The highest health 32 bits can hold. In the row HealthPast32Bits it meets an enemy of health -1.
// Their plain sum would still fit, yet the position must be refused, so a check of that sum alone
// would not be enough.
constexpr std::int32_t kMaxHealth = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Positions, HandMadeRows,
    testing::Values(
        HandMadeRow{.name = "NoEnemyTower",
                    .towers = {rules::Tower{nullptr, {FloorOf(1, UnitSide::PLAYER, 1)}}}},
        HandMadeRow{.name = "NoSuchEnemyTower",
                    .towers = {rules::Tower{nullptr, {FloorOf(1, UnitSide::PLAYER, 1)}},
                               rules::Tower{nullptr, {FloorOf(1, UnitSide::ENEMY, 1)}}},
                    .current = 1},
        HandMadeRow{.name = "FloorNumbersFalling",
                    .towers = {rules::Tower{nullptr,
                                            {FloorOf(2, UnitSide::PLAYER, 1),
                                             FloorOf(1, UnitSide::PLAYER, 1)}},
                               rules::Tower{nullptr, {FloorOf(1, UnitSide::ENEMY, 1)}}}},
        HandMadeRow{.name = "HealthPast32Bits",
                    .towers = {rules::Tower{nullptr, {FloorOf(1, UnitSide::PLAYER, kMaxHealth)}},
                               rules::Tower{nullptr, {FloorOf(1, UnitSide::ENEMY, -1)}}}}),
    [](const auto& info) { return info.param.name; });

// The largest health a level may hold fights without leaving 32 bits.
TEST(RulesLevel, HealthAtTheBoundStaysInThirtyTwoBits) {
    // One below the limit plus the enemy's 1 comes to exactly the limit, which must be accepted by
    // the constructor and reached by the fight without wrapping round.
    rules::Level level({rules::Tower{nullptr, {FloorOf(1, UnitSide::PLAYER, kMaxHealth - 1)}},
                        rules::Tower{nullptr, {FloorOf(1, UnitSide::ENEMY, 1)}}},
                       0, 1);
    const rules::DropResult result = rules::Drop::Apply(level, P(1), E(0, 1));
    EXPECT_EQ(result.outcome, Outcome::FightWon);
    EXPECT_EQ(result.healthAfter, kMaxHealth);
    // The single enemy counted in the constructor call is beaten, which leaves none.
    EXPECT_TRUE(level.won());
}

// Lost fights belong in the list too, since they change the position. Drops between a soldier and
// a giant are left out, and so are drops of a unit on its own block.
TEST(LegalDrops, ListsEveryDropThatDoesSomethingAsItsPreviewSays) {
    const auto info = LevelOf({{"S5", "G2", "S1"}, {"s6", "g1"}, {"s2"}});
    const rules::Level level(*info);
    const std::vector<rules::LegalDrop> drops = rules::LegalDrops(level);

    std::vector<std::string> listed;
    for (const rules::LegalDrop& drop : drops) {
        listed.push_back(drop.from.ToString() + ">" + drop.to.ToString() + " " +
                         rules::ToString(drop.preview.outcome));
        // The whole preview is compared, not just its outcome, so the list can be used without
        // previewing again.
        EXPECT_EQ(drop.preview, rules::Drop::Preview(level, drop.from, drop.to));
        // Applied to a fresh copy for each drop, since the drops are alternatives from the same
        // position and one must not affect the next.
        rules::Level applied = level;
        EXPECT_EQ(rules::Drop::Apply(applied, drop.from, drop.to).outcome, drop.preview.outcome);
    }
    // The order is part of the check: dragged units from the bottom up, and for each the targets
    // by tower and then by floor. The S5 loses to s6 and beats s2, the G2 can meet just the g1,
    // and the S1 loses to both enemy soldiers.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "player:1>player:3 merge",
                          "player:1>enemy:0:1 fight lost",
                          "player:1>enemy:1:1 fight won",
                          "player:2>enemy:0:2 fight won",
                          "player:3>player:1 merge",
                          "player:3>enemy:0:1 fight lost",
                          "player:3>enemy:1:1 fight lost",
                      }));
}

TEST(LegalDrops, NoneOnceTheLevelIsOver) {
    const auto info = LevelOf({{"S5", "S1"}, {"s9"}});
    rules::Level level(*info);
    // Shows that there were drops to begin with, so the empty list at the end comes from the level
    // being over.
    ASSERT_FALSE(rules::LegalDrops(level).empty());
    // The S5 loses to s9 and its own floor is left empty. The S1 still stands on floor 2 and would
    // have somewhere to go if the level went on.
    rules::Drop::Apply(level, P(1), E(0, 1));
    ASSERT_TRUE(level.lost());
    EXPECT_TRUE(rules::LegalDrops(level).empty());
}

}  // namespace
