#include <gtest/gtest.h>

#include <vector>

#include "solver/LevelSolver.h"
#include "solver/SolverLineFinder.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace {

using Game::LineSearch;
using Game::SolverMove;

LineSearch::Verdict VerdictAfter(const GameData::LevelInfo& level,
                                 const std::vector<SolverMove>& played,
                                 const Game::SolverLimits& limits) {
    LineSearch search(level, played, limits);
    while (!search.Step(1000)) {
    }
    return search.verdict();
}

// The stuck check must never speak while a line exists: along each shipped level's winning
// line, every position still has one, and the rest it finds wins when played out.
TEST(PlayHelp, NoPositionOfAShippedWinningLineSaysStuck) {
    const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    const Game::SolverLimits limits =
        Game::SolverLineFinder::HelpLimits(Game::LimitsFor(*content.provider));
    for (const auto& level : content.provider->Levels()) {
        const Game::SolveResult solved = Game::SolveLevel(*level, limits);
        ASSERT_TRUE(solved.winnable) << level->sourceFile;
        for (std::size_t played = 0; played < solved.moves.size(); ++played) {
            SCOPED_TRACE(level->sourceFile + " after " + std::to_string(played) + " moves");
            const std::vector<SolverMove> opening(
                solved.moves.begin(), solved.moves.begin() + static_cast<std::ptrdiff_t>(played));
            LineSearch search(*level, opening, limits);
            while (!search.Step(1000)) {
            }
            ASSERT_EQ(search.verdict(), LineSearch::Verdict::Winnable);
            std::vector<SolverMove> line = opening;
            line.insert(line.end(), search.rest().begin(), search.rest().end());
            EXPECT_EQ(Game::PlayLine(*level, line, limits).outcome, Game::LineResult::Outcome::Won);
            EXPECT_EQ(line.size(), solved.moves.size()) << "the rest of a shortest line";
        }
    }
}

// Level 11's two soldiers: taking the first enemy with the bottom one leaves the other behind
// the camera, and the eight can only lose to the ten; taking it with the merged nine wins.
TEST(PlayHelp, TheStrandedSoldierOfLevelElevenIsStuck) {
    const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    const Game::SolverLimits limits =
        Game::SolverLineFinder::HelpLimits(Game::LimitsFor(*content.provider));
    const auto& levels = content.provider->Levels();
    ASSERT_GE(levels.size(), 11u);
    const GameData::LevelInfo& eleven = *levels[10];
    const SolverMove strand{{-1, 1}, {0, 1}};
    EXPECT_EQ(VerdictAfter(eleven, {strand}, limits), LineSearch::Verdict::NoLine);
    EXPECT_EQ(VerdictAfter(eleven, {}, limits), LineSearch::Verdict::Winnable);
    // A played move the camera's reach would not allow is still taken as played.
    EXPECT_EQ(VerdictAfter(eleven, {SolverMove{{-1, 1}, {-1, 2}}}, limits),
              LineSearch::Verdict::Winnable);
}

}  // namespace
