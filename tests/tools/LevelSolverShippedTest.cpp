#include <gtest/gtest.h>

#include <vector>

#include "solver/Difficulty.h"
#include "solver/Framing.h"
#include "solver/LevelSolver.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace {

// Every shipped level can be won by a player who only drags what the screen shows.
TEST(LevelSolver, EveryShippedLevelIsWinnable) {
    const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    const auto& levels = content.provider->Levels();
    ASSERT_FALSE(levels.empty());
    const Game::SolverLimits limits = Game::LimitsFor(*content.provider);
    for (const auto& level : levels) {
        const Game::SolveResult result = Game::SolveLevel(*level, limits);
        EXPECT_TRUE(result.winnable)
            << level->sourceFile << (result.exhausted ? "" : " (state limit reached)");
        const Game::LineResult line = Game::PlayLine(*level, result.moves, limits);
        EXPECT_EQ(line.outcome, Game::LineResult::Outcome::Won) << level->sourceFile;
        // The par the win screen counts against is the solver's fewest moves.
        EXPECT_EQ(level->par, static_cast<int>(result.moves.size())) << level->sourceFile;
        // At the tallest the par line lets them grow, the towers keep out of the top band.
        const Game::FramingResult framing = Game::CheckFraming(
            *level, line, limits.layout, Game::MeasureTowerTops(*content.provider));
        EXPECT_TRUE(framing.ok) << level->sourceFile << ": " << framing.problem;
        EXPECT_FALSE(level->environmentSceneName.empty()) << level->sourceFile << " has no scenery";
    }
}

// The shipped list rises in difficulty as it is played: the hand-made levels, then the
// generated ones on their curve, each band of ten harder on the whole than the one before.
TEST(LevelDifficulty, TheShippedListRisesWithItsOrder) {
    const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    const Game::SolverLimits limits = Game::LimitsFor(*content.provider);
    std::vector<int> scores;
    for (const auto& level : content.provider->Levels()) {
        scores.push_back(Game::FiguresOfSolution(*level, Game::SolveLevel(*level, limits)).score);
    }
    ASSERT_GE(scores.size(), 200u);
    EXPECT_GT(Game::RankCorrelationWithOrder(scores), 0.9);
    const std::vector<int> handMade(scores.begin(), scores.begin() + 30);
    EXPECT_GT(Game::RankCorrelationWithOrder(handMade), 0.95) << "the fit to the hand-made order";
    std::vector<int> bands;
    for (std::size_t start = 30; start + 10 <= scores.size(); start += 10) {
        int sum = 0;
        for (std::size_t i = start; i < start + 10; ++i)
            sum += scores[i];
        bands.push_back(sum);
    }
    EXPECT_GT(Game::RankCorrelationWithOrder(bands), 0.95);
}

TEST(LevelDifficulty, RankCorrelationOfOrderedTiedAndReversedScores) {
    EXPECT_DOUBLE_EQ(Game::RankCorrelationWithOrder({1, 2, 3, 4}), 1.0);
    EXPECT_DOUBLE_EQ(Game::RankCorrelationWithOrder({4, 3, 2, 1}), -1.0);
    EXPECT_DOUBLE_EQ(Game::RankCorrelationWithOrder({5, 5, 5}), 0.0);
    EXPECT_NEAR(Game::RankCorrelationWithOrder({1, 1, 2, 3}), 0.9487, 1e-4);
    EXPECT_DOUBLE_EQ(Game::RankCorrelationWithOrder({7}), 0.0);
}

// A level whose player tower grows to eight floors under the default camera reaches into the
// top band; the same level with its own camera further back stays clear of it.
TEST(LevelFraming, TowerGrowingIntoTheTopBandNeedsACameraFurtherBack) {
    const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    const Game::TowerTopExtents tops = Game::MeasureTowerTops(*content.provider);
    EXPECT_GT(tops.player.height, 1.0f) << "roof and flag stand above the top floor";
    GameData::LevelInfo level;
    Game::LineResult line;
    line.tallestInView = {8, 3};
    const Game::SolverLimits limits = Game::LimitsFor(*content.provider);

    Game::FramingResult framing = Game::CheckFraming(level, line, limits.layout, tops);
    EXPECT_FALSE(framing.ok);
    EXPECT_LT(framing.highestTop, 200);
    EXPECT_NE(framing.problem.find("the player's tower at 8 floors"), std::string::npos)
        << framing.problem;

    level.gameplayCameraSettings->position = {0, 12, -180};
    framing = Game::CheckFraming(level, line, limits.layout, tops);
    EXPECT_TRUE(framing.ok) << framing.problem;
    EXPECT_GE(framing.highestTop, 200);
}

}  // namespace
