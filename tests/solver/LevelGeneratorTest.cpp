#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solver/Difficulty.h"
#include "solver/LevelGenerator.h"

namespace {

using Game::GeneratedLevel;
using Game::GeneratorOptions;

std::vector<std::string> Files(const std::vector<GeneratedLevel>& levels) {
    std::vector<std::string> files;
    for (const auto& level : levels)
        files.push_back(Game::RenderLevelFile(level.plan));
    return files;
}

GeneratorOptions Options(std::uint64_t seed, int from, int to, int count) {
    GeneratorOptions options;
    options.seed = seed;
    options.difficultyFrom = from;
    options.difficultyTo = to;
    options.count = count;
    return options;
}

TEST(LevelGenerator, TheSameOptionsGiveTheSameFilesAndAnotherSeedOthers) {
    const auto first = Files(Game::GenerateLevels(Options(3, 20, 50, 5)));
    EXPECT_EQ(Files(Game::GenerateLevels(Options(3, 20, 50, 5))), first);
    const auto other = Files(Game::GenerateLevels(Options(4, 20, 50, 5)));
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(other, first);
}

// Each level is what its file claims: winnable in exactly its par, scored in the window its
// place in the curve aims at, and with a first move to think about.
TEST(LevelGenerator, EveryLevelIsWinnableAtItsParInsideItsWindow) {
    const GeneratorOptions options = Options(11, 10, 70, 8);
    const auto levels = Game::GenerateLevels(options);
    ASSERT_EQ(levels.size(), 8u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const auto level = Game::LevelOfPlan(levels[i].plan);
        const Game::DifficultyFigures figures = Game::MeasureDifficulty(*level, options.limits);
        ASSERT_TRUE(figures.winnable);
        EXPECT_EQ(levels[i].plan.par, figures.par);
        EXPECT_EQ(levels[i].figures.score, figures.score);
        const int target = Game::TargetDifficulty(static_cast<int>(i), 8, 10, 70);
        EXPECT_LE(std::abs(figures.score - target), 3) << "score " << figures.score;
        EXPECT_GE(figures.par, 2);
        EXPECT_GT(figures.firstMoves, figures.winningFirstMoves);
        EXPECT_FALSE(levels[i].plan.scenery.empty());
    }
}

TEST(LevelGenerator, TheCurveRisesWithARestAfterEachPeak) {
    std::vector<int> targets;
    for (int i = 0; i < 12; ++i)
        targets.push_back(Game::TargetDifficulty(i, 12, 30, 74));
    EXPECT_EQ(targets.front(), 30);
    EXPECT_EQ(targets.back(), 74);
    for (int i = 3; i < 11; i += 4) {
        EXPECT_GT(targets[i], targets[i - 1]) << "a peak at " << i;
        EXPECT_LT(targets[i + 1], targets[i]) << "a rest after the peak at " << i;
    }
    for (int i = 4; i < 12; ++i)
        EXPECT_GT(targets[i], targets[i - 4]) << "the curve rises, band over band, at " << i;
}

// The score comes from whole-number figures only.
TEST(LevelGenerator, ScoresGrowWithParSearchAndTowers) {
    Game::DifficultyFigures figures;
    figures.winnable = true;
    figures.par = 4;
    figures.searchBits = 5;
    figures.enemyTowers = 1;
    const int base = Game::DifficultyScore(figures);
    for (int Game::DifficultyFigures::*figure :
         {&Game::DifficultyFigures::par, &Game::DifficultyFigures::searchBits,
          &Game::DifficultyFigures::enemyTowers}) {
        Game::DifficultyFigures harder = figures;
        harder.*figure += 2;
        EXPECT_GT(Game::DifficultyScore(harder), base);
    }
    figures.winnable = false;
    EXPECT_EQ(Game::DifficultyScore(figures), 100);
}

// The generator gives a candidate up once its search shows the score can only come out above
// the window: the least score at any point of a search is never above the level's own.
TEST(LevelGenerator, TheLeastScoreOfASearchNeverPassesTheLevelsScore) {
    const auto levels = Game::GenerateLevels(Options(3, 20, 70, 6));
    for (const auto& made : levels) {
        const auto level = Game::LevelOfPlan(made.plan);
        const int towers = static_cast<int>(made.plan.enemies.size());
        int highest = 0;
        const Game::SolveResult solved =
            Game::SolveLevel(*level, {}, [&highest, towers](const Game::SearchProgress& progress) {
                highest = std::max(highest, Game::LeastScore(towers, progress));
                return false;
            });
        ASSERT_TRUE(solved.winnable);
        EXPECT_LE(highest, Game::FiguresOfSolution(*level, solved).score);
        EXPECT_GT(highest, 0);
    }
}

// The first moves are solved one after another until the caller has what it asks: every
// first move and those lost at once are counted before the first solve, and a caller that
// never settles gets what MeasureFirstMoves gives.
TEST(LevelGenerator, FirstMovesStopWhereTheCallerSettles) {
    const auto levels = Game::GenerateLevels(Options(5, 40, 60, 3));
    for (const auto& made : levels) {
        const auto level = Game::LevelOfPlan(made.plan);
        Game::DifficultyFigures whole;
        Game::MeasureFirstMoves(*level, {}, whole);

        Game::DifficultyFigures watched;
        std::vector<int> unsolved;
        EXPECT_TRUE(Game::MeasureFirstMoves(*level, {}, watched,
                                            [&unsolved](const Game::DifficultyFigures&, int left) {
                                                unsolved.push_back(left);
                                                return false;
                                            }));
        EXPECT_EQ(watched.firstMoves, whole.firstMoves);
        EXPECT_EQ(watched.winningFirstMoves, whole.winningFirstMoves);
        EXPECT_EQ(watched.losingFirstMoves, whole.losingFirstMoves);
        ASSERT_FALSE(unsolved.empty());
        for (std::size_t i = 0; i < unsolved.size(); ++i)
            EXPECT_EQ(unsolved[i], static_cast<int>(unsolved.size() - i));

        Game::DifficultyFigures stopped;
        EXPECT_FALSE(Game::MeasureFirstMoves(
            *level, {}, stopped, [](const Game::DifficultyFigures&, int) { return true; }));
        EXPECT_EQ(stopped.firstMoves, whole.firstMoves);
        EXPECT_EQ(stopped.losingFirstMoves, whole.losingFirstMoves);
        EXPECT_LE(stopped.winningFirstMoves, whole.winningFirstMoves);
        EXPECT_EQ(stopped.winningFirstMoves + unsolved.front(),
                  whole.firstMoves - whole.losingFirstMoves);
    }
}

}  // namespace
