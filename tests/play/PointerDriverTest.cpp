/*
 * Drives the pointer, and scripts of commands, over a bare engine and checks how many frames they
 * spend, what the input reads as in a frame and how a step ends. The fixture hooks the engine's
 * update, so a frame run through a FrameDriver adds one entry to a list, which the drag test
 * compares with the expected sequence. PointerDriver and RunScript both take their frames from the
 * FrameDriver they are given, and the result they return tells done, failed and cut off by the
 * frame limit apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/input/Input.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "play/FrameDriver.h"
#include "play/PointerDriver.h"
#include "play/ScriptRunner.h"

namespace {

using Engine::Vector2;
using Game::FrameDriver;
using Game::PointerDriver;
using Game::PointerTarget;
using Game::StepResult;

// What the game saw of the pointer in one frame.
struct Seen {
    bool down = false;
    bool up = false;
    Vector2 at{};

    friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it
// must stay in the namespace of Seen. A press at 100,500 prints as "down 100,500".
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << (seen.down ? "down " : "") << (seen.up ? "up " : "") << seen.at.x << ","
               << seen.at.y;
}

// An engine with no game and no platform that records the pointer as the game reads it, once a
// frame.
class PointerDriverTest : public testing::Test {
protected:
    PointerDriverTest() {
        // Registered in the constructor body, where runtime and seen are already built. The
        // callback captures this, so it must end before the fixture does.
        _recording = Engine::EveryUpdate([this] {
            seen.push_back({Engine::Input::GetMouseButtonDown(0),
                            Engine::Input::GetMouseButtonUp(0), Engine::Input::mousePosition()});
        });
    }
    // The destructor body runs before the members are destroyed, so the callback is gone while the
    // list it writes to still exists.
    ~PointerDriverTest() override { _recording->Dispose(); }

    Engine::Runtime runtime{{}, Engine::ComponentRegistry::WithEngineComponents()};
    std::vector<Seen> seen;

private:
    Orbant::Framework::DisposablePtr _recording;
};

TEST_F(PointerDriverTest, DragPressesMovesInFiveEqualStepsReleasesAndWaitsAFrame) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, std::nullopt);
    PointerDriver pointer(frames);
    auto result = pointer.Drag(PointerTarget{Vector2{100, 500}}, PointerTarget{Vector2{350, 400}});
    ASSERT_TRUE(result.done()) << result.error;
    // One press, five moves, one release and one frame of waiting make 8.
    EXPECT_EQ(frames.framesRun(), 8);
    // The way is 250 by -100, so a fifth of it is 50 by -20: 100,500 goes to 150,480 and so on.
    // The release repeats the end point instead of moving. The outer parentheses keep the commas
    // in the braces from splitting the macro's arguments.
    EXPECT_EQ(seen, (std::vector<Seen>{{true, false, {100, 500}},
                                       {false, false, {150, 480}},
                                       {false, false, {200, 460}},
                                       {false, false, {250, 440}},
                                       {false, false, {300, 420}},
                                       {false, false, {350, 400}},
                                       {false, true, {350, 400}},
                                       {false, false, {350, 400}}}));
}

TEST_F(PointerDriverTest, FrameLimitEndsADragPartWay) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, 3);
    PointerDriver pointer(frames);
    auto result = pointer.Drag(PointerTarget{Vector2{0, 0}}, PointerTarget{Vector2{10, 10}});
    // A whole drag takes 8 frames, so a limit of 3 cuts it off after the press and two moves. That
    // is reported as RunOver, not as a failure.
    EXPECT_EQ(result.status, StepResult::Status::RunOver);
    EXPECT_EQ(frames.framesRun(), 3);
    EXPECT_TRUE(frames.over());
    EXPECT_FALSE(frames.Step());
}

TEST_F(PointerDriverTest, BlockReferenceWithoutALevelFailsWithoutRunningAFrame) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, std::nullopt);
    PointerDriver pointer(frames);
    // Tower -1 stands for the player's tower, which is why the message below calls this block
    // player:1.
    auto result = pointer.Press(PointerTarget{Game::BlockRef{-1, 1}});
    EXPECT_EQ(result.status, StepResult::Status::Failed);
    EXPECT_EQ(result.error, "player:1: there is no player tower now");
    EXPECT_EQ(frames.framesRun(), 0);
}

TEST_F(PointerDriverTest, TapNeedsAnActiveButton) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, std::nullopt);
    PointerDriver pointer(frames);
    auto result = pointer.Tap("continue");
    EXPECT_EQ(result.status, StepResult::Status::Failed);
    EXPECT_EQ(result.error, "no button 'continue' is active");
    EXPECT_EQ(frames.framesRun(), 0);
}

// Returns a value, so it can't use ASSERT_TRUE, which needs a void function. A script that doesn't
// parse is reported here and the caller goes on with an empty one.
Game::Script Parse(const std::string& text) {
    std::string error;
    auto script = Game::ParseScript(text, "t.txt", error);
    EXPECT_TRUE(script) << error;
    return script.value_or(Game::Script{});
}

TEST_F(PointerDriverTest, ScriptRunsItsFramesAndStopsAtQuit) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, std::nullopt);
    auto result =
        Game::RunScript(Parse("frames 2\nwait 0.1\npause\nresume\nquit\nframes 50\n"), frames);
    ASSERT_TRUE(result.done()) << result.error;
    // 2 + 6 + 1 + 1, and nothing after quit.
    EXPECT_EQ(frames.framesRun(), 10);
    EXPECT_FALSE(Engine::Application::isPaused());
}

TEST_F(PointerDriverTest, ScriptPauseHoldsUntilResume) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, std::nullopt);
    auto result = Game::RunScript(Parse("pause\n"), frames);
    ASSERT_TRUE(result.done()) << result.error;
    EXPECT_TRUE(Engine::Application::isPaused());
    // The pause itself takes a frame, and the end of the script does not resume the game.
    EXPECT_EQ(frames.framesRun(), 1);
}

TEST_F(PointerDriverTest, ScriptFailureNamesFileAndLine) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, std::nullopt);
    auto result = Game::RunScript(Parse("frames 1\n\nexpect-state ACTION\n"), frames);
    EXPECT_EQ(result.status, StepResult::Status::Failed);
    EXPECT_EQ(result.error, "t.txt:3: expected ACTION, but the game is not running");
}

TEST_F(PointerDriverTest, FrameLimitEndsTheScriptBeforeItsNextCommand) {
    FrameDriver frames(runtime, nullptr, FrameDriver::Timing::Fixed, 5);
    // With no game running, expect-state would fail. RunOver therefore shows that the used-up
    // limit is noticed before the next command is tried.
    auto result = Game::RunScript(Parse("frames 5\nexpect-state WIN\n"), frames);
    EXPECT_EQ(result.status, StepResult::Status::RunOver);
    EXPECT_EQ(frames.framesRun(), 5);
}

}  // namespace
