#include "play/Autoplay.h"

#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "app/GameEntity.h"
#include "engine/content/MessageText.h"
#include "engine/core/Log.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"
#include "play/BlockAim.h"
#include "play/GameQuery.h"
#include "solver/LevelSolver.h"

namespace Game {
namespace {

using GameData::GameState;

// Frames to let a drop settle before the next drag: a move or merge, and a fight (0.5 s: the
// loser is removed 0.2 s after the fight and the camera may start to slide on).
constexpr int kSettleAfterMoveFrames = 6;
constexpr int kSettleAfterFightFrames = 30;
// Frames to wait at the start of a level before the first drag.
constexpr int kSettleAtStartFrames = 10;
// How long autoplay waits for the blocks of the next move to come to rest on screen, and for
// the level to end after its last move, before it gives the level up and skips it.
constexpr int kPatienceFrames = 600;
// Two aims closer than this (logical pixels) count as the same point.
constexpr float kStillTolerance = 0.5f;

bool InPlayArea(Engine::Vector2 point, const GameData::PlayArea& area) {
    return point.x >= 0 && point.x <= Engine::Camera::kScreenWidth && point.y >= area.top &&
           point.y <= area.bottom;
}

bool SamePoint(Engine::Vector2 a, Engine::Vector2 b) {
    return std::abs(a.x - b.x) <= kStillTolerance && std::abs(a.y - b.y) <= kStillTolerance;
}

// The autoplayer's memory between frames.
class Autoplayer {
public:
    Autoplayer(FrameDriver& frames, const GameData::ContentProvider& content,
               const AutoplayOptions& options)
        : _frames(frames), _pointer(frames), _content(content), _options(options) {}

    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    ~Autoplayer() {
        if (_stateSubscription)
            _stateSubscription->Dispose();
    }

    PlayTask Run() {
        while (!_frames.over()) {
            StepResult result = co_await Act();
            if (result.status == StepResult::Status::Failed) {
                // A move that could not be played (its block is gone) ends the plan; the
                // level is then skipped rather than the run stopped.
                Engine::ReportDiagnostic("autoplay: " + result.error);
                co_await GiveUpLevel();
                continue;
            }
            if (result.status == StepResult::Status::RunOver)
                co_return result;
        }
        co_return StepResult{StepResult::Status::RunOver, {}};
    }

private:
    // One decision, running at least one frame.
    PlayTask Act() {
        GameEntity* game = RunningGameEntity();
        if (!game)
            co_return co_await _pointer.RunFramesTask(1);
        Watch(*game);
        TakeLevelScreenshot();

        if (Engine::FindActiveButton("ad-close"))
            co_return co_await _pointer.TapTask("ad-close");
        // An advertisement holds the pointer until it can be closed.
        if (Engine::Runtime::Current().pointer().capturedByOverlay())
            co_return co_await _pointer.RunFramesTask(1);

        switch (CurrentGameState().value_or(GameState::START)) {
            case GameState::WIN:
                co_return co_await TapWhenActive("continue");
            case GameState::GAMEOVER:
                co_return co_await TapWhenActive("restart");
            case GameState::ACTION:
                co_return co_await Play();
            case GameState::START:
            case GameState::PREVIEW:
                break;
        }
        co_return co_await _pointer.RunFramesTask(1);
    }

    // Subscribes to the game state, so that every level build (which passes through START
    // inside the call that builds it) starts a new plan.
    void Watch(GameEntity& game) {
        auto channel = game.gameState();
        if (channel == _stateChannel)
            return;
        if (_stateSubscription)
            _stateSubscription->Dispose();
        _stateChannel = channel;
        _newLevel = true;
        _stateSubscription = channel->SubscribeWithSkip([this](const GameState& state) {
            if (state == GameState::START)
                _newLevel = true;
        });
    }

    void TakeLevelScreenshot() {
        if (!_options.screenshotDir)
            return;
        auto index = CurrentLevelIndex();
        if (!index || index == _screenshotLevel)
            return;
        _screenshotLevel = index;
        Engine::Platform* platform = Engine::Runtime::Current().platform();
        if (!platform)
            return;
        // A failed screenshot is reported and does not stop the demo.
        const auto file = *_options.screenshotDir / LevelScreenshotName(*index);
        if (const Engine::ScreenshotResult saved = platform->SaveScreenshot(file); !saved)
            Engine::ReportDiagnostic("cannot write screenshot " +
                                     Engine::QuoteForMessage(file.string()) + ": " + saved.error);
    }

    PlayTask TapWhenActive(std::string button) {
        if (Engine::FindActiveButton(button))
            co_return co_await _pointer.TapTask(button);
        co_return co_await _pointer.RunFramesTask(1);
    }

    PlayTask Play() {
        if (_newLevel)
            StartLevel();
        const Solution solution = TakeSolution();
        if (solution == Solution::Unwinnable)
            co_await GiveUpLevel();
        if (solution == Solution::Pending)
            co_return co_await _pointer.RunFramesTask(1);
        if (_settleFrames > 0) {
            --_settleFrames;
            co_return co_await _pointer.RunFramesTask(1);
        }
        if (_nextMove >= _plan.size()) {
            // The line is played; the win follows after a short delay. A level that does not
            // end is skipped.
            if (++_waitingFrames > kPatienceFrames)
                co_await GiveUpLevel();
            co_return co_await _pointer.RunFramesTask(1);
        }
        const SolverMove& move = _plan[_nextMove];
        std::string error;
        auto from = AimAt(PointerTarget{move.from}, error);
        auto to = from ? AimAt(PointerTarget{move.to}, error) : std::nullopt;
        if (!from || !to)
            co_return StepResult::Fail(error);
        // Drag only once both blocks stand still on screen: the camera may still be sliding to
        // the next enemy tower and floors may still be settling.
        bool still =
            _lastFrom && _lastTo && SamePoint(*from, *_lastFrom) && SamePoint(*to, *_lastTo);
        _lastFrom = from;
        _lastTo = to;
        const GameData::PlayArea& area = _content.Settings().PlayArea();
        if (!still || !InPlayArea(*from, area) || !InPlayArea(*to, area)) {
            if (++_waitingFrames > kPatienceFrames) {
                co_return StepResult::Fail("the blocks of " + move.ToString() +
                                           " did not come to rest on screen");
            }
            co_return co_await _pointer.RunFramesTask(1);
        }
        ++_nextMove;
        _waitingFrames = 0;
        _lastFrom.reset();
        _lastTo.reset();
        _settleFrames = move.to.tower >= 0 ? kSettleAfterFightFrames : kSettleAfterMoveFrames;
        co_return co_await _pointer.DragTask(PointerTarget{move.from}, PointerTarget{move.to});
    }

    void StartLevel() {
        _newLevel = false;
        _plan.clear();
        _nextMove = 0;
        _waitingFrames = 0;
        _settleFrames = kSettleAtStartFrames;
        _lastFrom.reset();
        _lastTo.reset();
        _solving = {};
        const GameData::LevelInfo* level = CurrentLevelDefinition();
        if (!level)
            return;
        const SolverLimits limits = LimitsFor(_content);
        // The definitions never change while the game runs, so the search may read one on
        // another thread while frames go on.
        auto launch = _options.solving == AutoplayOptions::Solving::InTheBackground
                          ? std::launch::async
                          : std::launch::deferred;
        _solvingLevel = level;
        _solving = std::async(launch, [level, limits] { return SolveLevel(*level, limits); });
    }

    // Whether the plan for the level is known.
    enum class Solution { Known, Pending, Unwinnable };
    Solution TakeSolution() {
        if (!_solving.valid())
            return Solution::Known;
        if (_options.solving == AutoplayOptions::Solving::InTheBackground &&
            _solving.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return Solution::Pending;
        }
        SolveResult solved = _solving.get();
        if (!solved.winnable) {
            Engine::ReportDiagnostic("autoplay: no winning line found for " +
                                     _solvingLevel->sourceFile + "; skipping it");
            return Solution::Unwinnable;
        }
        _plan = std::move(solved.moves);
        return Solution::Known;
    }

    // Ends the plan and asks for the level to be skipped (a rewarded advertisement that, once
    // watched, moves on to the next level). Asked again after a while if nothing happens.
    PlayTask GiveUpLevel() {
        _plan.clear();
        _nextMove = 0;
        _waitingFrames = 0;
        _settleFrames = 0;
        if (Engine::FindActiveButton("skip"))
            co_await _pointer.TapTask("skip");
        co_return StepResult{};
    }

    FrameDriver& _frames;
    PointerDriver _pointer;
    const GameData::ContentProvider& _content;
    const AutoplayOptions& _options;

    std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameState>> _stateChannel;
    Orbant::Framework::DisposablePtr _stateSubscription;
    bool _newLevel = true;
    std::optional<int> _screenshotLevel;

    std::future<SolveResult> _solving;
    const GameData::LevelInfo* _solvingLevel = nullptr;
    std::vector<SolverMove> _plan;
    size_t _nextMove = 0;
    int _settleFrames = 0;
    int _waitingFrames = 0;
    std::optional<Engine::Vector2> _lastFrom;
    std::optional<Engine::Vector2> _lastTo;
};

}  // namespace

PlayTask AutoplayTask(FrameDriver& frames, const GameData::ContentProvider& content,
                      AutoplayOptions options) {
    Autoplayer player(frames, content, options);
    co_return co_await player.Run();
}

StepResult RunAutoplay(FrameDriver& frames, const GameData::ContentProvider& content,
                       const AutoplayOptions& options) {
    TaskFrames steps(AutoplayTask(frames, content, options), frames);
    return steps.RunToEnd();
}

std::filesystem::path LevelScreenshotName(int levelIndex) {
    std::string digits = std::to_string(levelIndex);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return "level-" + digits + ".png";
}

}  // namespace Game
