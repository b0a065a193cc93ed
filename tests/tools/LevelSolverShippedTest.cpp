#include <gtest/gtest.h>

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
        EXPECT_EQ(Game::PlayLine(*level, result.moves, limits).outcome,
                  Game::LineResult::Outcome::Won)
            << level->sourceFile;
    }
}

}  // namespace
