#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "solver/Difficulty.h"
#include "solver/LevelSolver.h"

namespace {

using GameData::LevelInfo;
using GameData::UnitSide;
using GameData::UnitType;

// A tower as one word per floor, bottom first: S soldier or G giant, upper case the player's
// and lower case an enemy, then the health ("S7", "g12").
std::unique_ptr<GameData::TowerInfo> Tower(UnitSide side, const std::vector<std::string>& floors) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    tower->side = side;
    for (const auto& word : floors) {
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        auto unit = std::make_unique<GameData::UnitInfo>();
        const auto letter = static_cast<unsigned char>(word.front());
        unit->unitSide = std::isupper(letter) ? UnitSide::PLAYER : UnitSide::ENEMY;
        unit->unitType = std::toupper(letter) == 'G' ? UnitType::GIANT : UnitType::SOLDIER;
        unit->startingHealth = std::stoi(word.substr(1));
        block->initialUnitInfo = std::move(unit);
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

struct LineCase {
    std::string name;
    std::vector<std::string> player;
    std::vector<std::vector<std::string>> enemies;
    int lineDrops = 0;
    int deadEndDrops = 0;
    int positionsWithDeadEnds = 0;
    int mergesNeeded = 0;
    int closeFights = 0;
};

class WinningLineFigures : public ::testing::TestWithParam<LineCase> {};

TEST_P(WinningLineFigures, CountDeadEndsMergesAndCloseFights) {
    const LineCase& row = GetParam();
    LevelInfo level;
    level.playerTower = Tower(UnitSide::PLAYER, row.player);
    for (const auto& enemy : row.enemies)
        level.enemyTowers.push_back(Tower(UnitSide::ENEMY, enemy));
    Game::SolverLimits limits;
    limits.reach = Game::Reach::AnyBlock;
    const Game::SolveResult solved = Game::SolveLevel(level, limits);
    ASSERT_TRUE(solved.winnable);

    Game::DifficultyFigures figures;
    Game::MeasureWinningLine(level, solved, limits, figures);
    EXPECT_EQ(figures.lineDrops, row.lineDrops);
    EXPECT_EQ(figures.deadEndDrops, row.deadEndDrops);
    EXPECT_EQ(figures.positionsWithDeadEnds, row.positionsWithDeadEnds);
    EXPECT_EQ(figures.mergesNeeded, row.mergesNeeded);
    EXPECT_EQ(figures.closeFights, row.closeFights);
}

// An unwinnable level has no line to measure, and nothing is left over from before.
TEST(WinningLineFigures, AnUnwinnableLevelHasNone) {
    LevelInfo level;
    level.playerTower = Tower(UnitSide::PLAYER, {"S2"});
    level.enemyTowers.push_back(Tower(UnitSide::ENEMY, {"s5"}));
    Game::DifficultyFigures figures;
    figures.lineDrops = figures.deadEndDrops = figures.mergesNeeded = 3;
    Game::MeasureWinningLine(level, Game::SolveLevel(level), {}, figures);
    EXPECT_EQ(figures.lineDrops, 0);
    EXPECT_EQ(figures.deadEndDrops, 0);
    EXPECT_EQ(figures.mergesNeeded, 0);
    EXPECT_EQ(Game::DeadEndPercent(figures), 0);
}

INSTANTIATE_TEST_SUITE_P(
    HandBuiltLevels, WinningLineFigures,
    ::testing::Values(
        // Equal health wins, by no margin at all.
        LineCase{"TiedFight", {"S5"}, {{"s5"}}, 1, 0, 0, 0, 1},
        LineCase{"ClearWin", {"S6"}, {{"s2"}}, 1, 0, 0, 0, 0},
        // Either unit alone loses its fight; the merge in either direction leaves a tie,
        // and the merged unit may still step into the emptied floor.
        LineCase{"MergeThenTie", {"S2", "S3"}, {{"s5"}}, 6, 2, 1, 1, 1},
        // A giant and a soldier neither merge nor fight, so each has one fight of its own at
        // the start; after the first, the floor it left can be stepped into by either.
        LineCase{"TypesApart", {"S3", "G4"}, {{"g4", "s3"}}, 5, 0, 0, 0, 2}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace
