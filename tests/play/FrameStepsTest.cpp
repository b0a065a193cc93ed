#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <vector>

#include "engine/content/Template.h"
#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"
#include "play/FrameDriver.h"
#include "play/PlayTask.h"
#include "play/PointerDriver.h"

namespace {

using Game::FrameDriver;
using Outcome = Game::FrameDriver::Outcome;

// A window whose events are queued by the test, one batch a poll; it counts its waits.
class ScriptedWindow final : public Engine::Platform {
public:
    Events PollEvents(Engine::PointerState& /*pointer*/) override {
        if (polls.empty())
            return {};
        Events events = polls.front();
        polls.pop_front();
        return events;
    }
    void Present(const Engine::DrawList& /*frame*/) override {}
    [[nodiscard]] Engine::ScreenshotResult SaveScreenshot(
        const std::filesystem::path& /*file*/) override {
        return {};
    }
    void WaitForEvent() override { ++waits; }
    [[nodiscard]] bool headless() const override { return false; }

    std::deque<Events> polls;
    int waits = 0;
};

constexpr Engine::Platform::Events kHidden{.visibilityChanged = true, .hidden = true};
constexpr Engine::Platform::Events kShown{.visibilityChanged = true, .hidden = false};

class FrameSteps : public testing::Test {
protected:
    Engine::Runtime runtime{{}, Engine::ComponentRegistry::WithEngineComponents()};
    ScriptedWindow window;
    FrameDriver frames{runtime, &window, FrameDriver::Timing::Fixed, std::nullopt};
};

// Hidden, the game is paused and runs no frame, turn after turn, without blocking the caller;
// shown again it resumes and runs the frame in the same turn.
TEST_F(FrameSteps, AHiddenWindowIsAStateThatRunsNoFrame) {
    window.polls = {{}, kHidden, {}, {}, kShown};
    std::vector<Outcome> outcomes;
    std::vector<bool> paused;
    for (int turn = 0; turn < 5; ++turn) {
        outcomes.push_back(frames.Advance());
        paused.push_back(runtime.clock().paused);
    }
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::Ran, Outcome::Waiting, Outcome::Waiting,
                                              Outcome::Waiting, Outcome::Ran}));
    EXPECT_EQ(paused, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(frames.framesRun(), 2);
    // Each hidden turn waits a little for the window's events (the page's wait returns at once).
    EXPECT_EQ(window.waits, 3);
}

TEST_F(FrameSteps, ClosingAHiddenWindowEndsTheRun) {
    window.polls = {kHidden, {.quit = true}};
    EXPECT_EQ(frames.Advance(), Outcome::Waiting);
    EXPECT_EQ(frames.Advance(), Outcome::Over);
    EXPECT_TRUE(frames.over());
    EXPECT_EQ(frames.framesRun(), 0);
}

// A task made of tasks (a drag is a press, moves and a release) runs exactly one frame per
// step, a hidden window holding it where it is.
TEST_F(FrameSteps, ATaskRunsOneFramePerStepAndWaitsOutAHiddenWindow) {
    Game::PointerDriver pointer(frames);
    Game::TaskFrames steps(pointer.DragTask(Game::PointerTarget{Engine::Vector2{10, 10}},
                                            Game::PointerTarget{Engine::Vector2{60, 60}}),
                           frames);
    window.polls = {{}, {}, kHidden, {}, kShown};
    int stepsTaken = 0;
    std::vector<std::int64_t> framesAfter;
    while (steps.Step()) {
        ++stepsTaken;
        framesAfter.push_back(frames.framesRun());
    }
    ++stepsTaken;
    framesAfter.push_back(frames.framesRun());
    EXPECT_TRUE(steps.Result().done()) << steps.Result().error;
    // Eight frames of a drag, and two hidden turns in which none ran.
    EXPECT_EQ(frames.framesRun(), 8);
    EXPECT_EQ(stepsTaken, 10);
    EXPECT_EQ(framesAfter, (std::vector<std::int64_t>{1, 2, 2, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
