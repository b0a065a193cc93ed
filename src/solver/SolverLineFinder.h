#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/WinningLine.h"
#include "solver/LevelSolver.h"

namespace Game {

// The play help's searches, done by the level solver.
class SolverLineFinder final : public LineFinder {
public:
    enum class Pacing {
        // The whole search at the first asking, the frame after it starts: headless and
        // scripted runs repeat exactly.
        NextFrame,
        // On a worker thread while frames go on: a window run.
        WorkerThread,
        // A slice of at most `sliceSeconds` a frame on the main thread: the page, which has no
        // threads.
        FrameSlices,
    };

    SolverLineFinder(SolverLimits limits, Pacing pacing, double sliceSeconds = 0.002);

    [[nodiscard]] std::unique_ptr<LineSearchTask> Start(
        const GameData::LevelInfo& level, const std::vector<LineMove>& played) override;

    // How the play help's searches are bounded: a level far past the shipped sizes is left
    // unanswered rather than searched for long.
    [[nodiscard]] static SolverLimits HelpLimits(SolverLimits limits);

private:
    SolverLimits _limits;
    Pacing _pacing;
    double _sliceSeconds;
};

// The answer a finished search gives.
[[nodiscard]] LineAnswer AnswerOf(const LineSearch& search);

}  // namespace Game
