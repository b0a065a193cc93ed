/*
 * Turns a level and the moves already played into a LineSearch and wraps it in a task that is
 * polled until an answer comes. The three tasks differ in where the steps run: all inside one
 * Poll, in timed slices over several Polls, or on a thread the task owns. Each advances the search
 * by kPositionsPerStep at a time until Step returns true, and then AnswerOf translates the
 * verdict.
 */
#include "solver/SolverLineFinder.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace Game {

namespace {

// Positions looked at between two looks at the clock or at a cancel.
constexpr std::int64_t kPositionsPerStep = 256;

std::vector<SolverMove> SolverMovesOf(const std::vector<LineMove>& played) {
    std::vector<SolverMove> moves;
    moves.reserve(played.size());
    for (const LineMove& move : played)
        moves.push_back(SolverMove{move.from, move.to});
    return moves;
}

class NextFrameTask final : public LineSearchTask {
public:
    explicit NextFrameTask(LineSearch search) : _search(std::move(search)) {}
    // Runs the search to its end inside the call, so it never returns nullopt and the calling
    // thread waits for the whole search.
    std::optional<LineAnswer> Poll() override {
        while (!_search.Step(kPositionsPerStep)) {
        }
        return AnswerOf(_search);
    }

private:
    LineSearch _search;
};

class SlicedTask final : public LineSearchTask {
public:
    SlicedTask(LineSearch search, double sliceSeconds)
        : _search(std::move(search)), _slice(std::chrono::duration<double>(sliceSeconds)) {}
    std::optional<LineAnswer> Poll() override {
        const auto until = std::chrono::steady_clock::now() + _slice;
        while (!_search.Step(kPositionsPerStep)) {
            // The clock is read after a step, so even a slice of zero makes progress on each Poll,
            // and a slice can overrun by about one step.
            if (std::chrono::steady_clock::now() >= until)
                return std::nullopt;
        }
        return AnswerOf(_search);
    }

private:
    LineSearch _search;
    std::chrono::duration<double> _slice;
};

class WorkerTask final : public LineSearchTask {
public:
    // The search moves into the thread's closure, so the worker alone touches it; the two threads
    // share only the atomic flag and, under the mutex, the answer.
    explicit WorkerTask(LineSearch search)
        : _worker([this, owned = std::move(search)]() mutable { Run(owned); }) {}
    ~WorkerTask() override {
        // An abandoned search stops within one step.
        _cancelled = true;
        // The worker uses this object's members, and destroying a std::thread that is still
        // joinable would terminate the program.
        _worker.join();
    }
    // The running closure holds `this`, so the task must stay at one address.
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;
    WorkerTask(WorkerTask&&) = delete;
    WorkerTask& operator=(WorkerTask&&) = delete;

    std::optional<LineAnswer> Poll() override {
        const std::lock_guard lock(_mutex);
        return _answer;
    }

private:
    void Run(LineSearch& search) {
        while (!_cancelled) {
            if (search.Step(kPositionsPerStep)) {
                // Locked only once the search is done, so a Poll never waits for a step.
                const std::lock_guard lock(_mutex);
                _answer = AnswerOf(search);
                return;
            }
        }
    }

    std::atomic<bool> _cancelled{false};
    std::mutex _mutex;
    std::optional<LineAnswer> _answer;
    // Last: it starts running once everything it uses exists.
    std::thread _worker;
};

}  // namespace

SolverLineFinder::SolverLineFinder(SolverLimits limits, Pacing pacing, double sliceSeconds)
    : _limits(HelpLimits(limits)), _pacing(pacing), _sliceSeconds(sliceSeconds) {}

SolverLimits SolverLineFinder::HelpLimits(SolverLimits limits) {
    limits.reach = Reach::OnScreen;
    // The caps only ever lower a limit: 5,000,000 states become 1,000,000, while 20,000 stay
    // 20,000.
    limits.maxStates = std::min<std::int64_t>(limits.maxStates, 1'000'000);
    limits.maxBytes = std::min<std::int64_t>(limits.maxBytes, std::int64_t{256} << 20);
    return limits;
}

std::unique_ptr<LineSearchTask> SolverLineFinder::Start(const GameData::LevelInfo& level,
                                                        const std::vector<LineMove>& played) {
    LineSearch search(level, SolverMovesOf(played), _limits);
    switch (_pacing) {
        case Pacing::NextFrame:
            return std::make_unique<NextFrameTask>(std::move(search));
        case Pacing::FrameSlices:
            return std::make_unique<SlicedTask>(std::move(search), _sliceSeconds);
        case Pacing::WorkerThread:
            return std::make_unique<WorkerTask>(std::move(search));
    }
    // Reached only if _pacing holds a value outside the enumerators.
    return std::make_unique<NextFrameTask>(std::move(search));
}

LineAnswer AnswerOf(const LineSearch& search) {
    LineAnswer answer;
    switch (search.verdict()) {
        case LineSearch::Verdict::Winnable:
            answer.verdict = LineAnswer::Verdict::Winnable;
            if (!search.rest().empty())
                answer.next = LineMove{search.rest().front().from, search.rest().front().to};
            break;
        // Already won: winnable, but with no next move to show.
        case LineSearch::Verdict::Won:
            answer.verdict = LineAnswer::Verdict::Winnable;
            break;
        case LineSearch::Verdict::NoLine:
            answer.verdict = LineAnswer::Verdict::NoLine;
            break;
        case LineSearch::Verdict::Searching:
        case LineSearch::Verdict::Unknown:
            answer.verdict = LineAnswer::Verdict::Unknown;
            break;
    }
    return answer;
}

}  // namespace Game
