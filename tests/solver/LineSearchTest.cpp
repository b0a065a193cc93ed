/*
 * Runs the solver's resumable search on small levels built in memory, where a tower is just a list
 * of soldier healths. Level calls Tower for the player and for each enemy, and the table feeds
 * such a level, with the moves already played, to a LineSearch that is stepped to its end before
 * its verdict and remaining moves are read. The last test starts the search through
 * SolverLineFinder instead, which hands back a task to poll, and expects the same answer under
 * three pacings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "solver/LevelSolver.h"
#include "solver/SolverLineFinder.h"

namespace {

using Game::LineAnswer;
using Game::LineSearch;
using Game::SolverMove;
using GameData::UnitSide;
using GameData::UnitType;

// Blocks keep the order of the list and take the tower's own side. In the moves below, tower -1 is
// the player's and 0 the first enemy's, and floor 1 holds the soldier of a one-block tower.
std::unique_ptr<GameData::TowerInfo> Tower(UnitSide side, const std::vector<int>& soldiers) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    tower->side = side;
    for (int health : soldiers) {
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        block->initialUnitInfo = std::make_unique<GameData::UnitInfo>();
        block->initialUnitInfo->unitSide = side;
        block->initialUnitInfo->unitType = UnitType::SOLDIER;
        block->initialUnitInfo->startingHealth = health;
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

std::unique_ptr<GameData::LevelInfo> Level(const std::vector<int>& player,
                                           const std::vector<std::vector<int>>& enemies) {
    auto level = std::make_unique<GameData::LevelInfo>();
    level->playerTower = Tower(UnitSide::PLAYER, player);
    for (const auto& enemy : enemies)
        level->enemyTowers.push_back(Tower(UnitSide::ENEMY, enemy));
    return level;
}

struct VerdictRow {
    std::string name;
    std::vector<int> player;
    std::vector<std::vector<int>> enemies;
    // Moves made before the search begins. {{-1, 1}, {0, 1}} sends the player's floor 1 against
    // the enemy's floor 1: 3 against 5 is lost and leaves NoLine, while 7 against a lone 5 wins
    // the level outright.
    std::vector<SolverMove> played;
    LineSearch::Verdict verdict;
};

class LineSearchVerdicts : public ::testing::TestWithParam<VerdictRow> {};

// What the play help hears of a position: a line left, none left, or already won.
TEST_P(LineSearchVerdicts, SaysWhetherALineIsLeft) {
    const VerdictRow& row = GetParam();
    const auto level = Level(row.player, row.enemies);
    LineSearch search(*level, row.played, {});
    // Step returns false while work is left. A budget of 1 cuts the search into the smallest
    // slices, so the rows also cover stopping and resuming.
    while (!search.Step(1)) {
    }
    EXPECT_EQ(search.verdict(), row.verdict);
    // Remaining moves come with Winnable alone; Won, NoLine and Unknown must leave rest() empty.
    EXPECT_EQ(search.rest().empty(), row.verdict != LineSearch::Verdict::Winnable);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineSearchVerdicts,
    ::testing::Values(
        VerdictRow{"WinnableAtTheStart", {7}, {{5}}, {}, LineSearch::Verdict::Winnable},
        VerdictRow{"LostInAdvance", {3}, {{5}}, {}, LineSearch::Verdict::NoLine},
        VerdictRow{"MergeFirstThenWin", {3, 3}, {{5}}, {}, LineSearch::Verdict::Winnable},
        VerdictRow{"TheMergeWasSpentOnTheWrongFight",
                   {3, 3},
                   {{2, 5}},
                   {SolverMove{{-1, 1}, {0, 1}}},
                   LineSearch::Verdict::Winnable},
        VerdictRow{"AFightLostIsNoLine",
                   {3, 3},
                   {{5}},
                   {SolverMove{{-1, 1}, {0, 1}}},
                   LineSearch::Verdict::NoLine},
        VerdictRow{"WonByThePlayedMoves",
                   {7},
                   {{5}},
                   {SolverMove{{-1, 1}, {0, 1}}},
                   LineSearch::Verdict::Won},
        VerdictRow{"APlayedMoveOffTheLevelIsUnknown",
                   {7},
                   {{5}},
                   {SolverMove{{-1, 4}, {0, 1}}},
                   LineSearch::Verdict::Unknown}),
    [](const auto& info) { return info.param.name; });

// However the finder paces a search, it comes to the same answer; the next-frame one answers
// at the first asking.
TEST(SolverLineFinder, EveryPacingGivesTheSameAnswer) {
    const auto level = Level({3, 4}, {{3}, {8}});
    for (auto pacing :
         {Game::SolverLineFinder::Pacing::NextFrame, Game::SolverLineFinder::Pacing::FrameSlices,
          Game::SolverLineFinder::Pacing::WorkerThread}) {
        SCOPED_TRACE(static_cast<int>(pacing));
        Game::SolverLineFinder finder({}, pacing);
        auto task = finder.Start(*level, {});
        // An empty optional means the search is still going, so the slower pacings are polled
        // again below.
        std::optional<LineAnswer> answer = task->Poll();
        if (pacing == Game::SolverLineFinder::Pacing::NextFrame) {
            ASSERT_TRUE(answer.has_value());
        }
        while (!answer)
            answer = task->Poll();
        ASSERT_EQ(answer->verdict, LineAnswer::Verdict::Winnable);
        ASSERT_TRUE(answer->next.has_value());
        // Both ends in tower -1 make the move a merge inside the player's own tower.
        EXPECT_EQ(answer->next->from.tower, -1);
        EXPECT_EQ(answer->next->to.tower, -1) << "merge before the first fight";
    }
    // An abandoned search on its worker ends with its task.
    Game::SolverLineFinder worker({}, Game::SolverLineFinder::Pacing::WorkerThread);
    // The level is a temporary destroyed at the end of this statement, so the task outlives the
    // object it was started from.
    auto abandoned = worker.Start(*Level({1, 1, 1, 1, 1, 1}, {{1, 1, 1}, {1, 1, 1}}), {});
    abandoned.reset();
}

}  // namespace
