/*
 * Fixes the order of the phases within a frame and the frame in which each kind of scheduled work
 * runs. The fixed step is 1/60 s, so delays turn into exact frame numbers, counted from 1, and
 * callbacks record the frame count or a label for comparison. Game time follows the time scale and
 * drives timers and tweens, while real time and the frame count go on regardless. Several tests
 * also keep handles past a callback, a Dispose or the runtime itself, to check what a stream
 * releases and when.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/UI.h"
#include "engine/input/Input.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "engine/objects/Tween.h"
#include "framework/TimerScheduler.h"

namespace {

using namespace std::chrono_literals;
using EngineTests::RunFrames;
using EngineTests::TestOptions;
using EngineTests::TestRegistry;

// Writes the phase it runs in when the engine calls it.
class PhaseProbe final : public Engine::Component {
public:
    // Must be set before the first frame, since Start and OnDestroy write through it without a
    // check.
    std::vector<std::string>* phases = nullptr;
    void Start() override {
        // The pointer is pressed before the frame, so the label tells whether input had been read
        // when Start ran. The test expects plain "start", which places Start before the input
        // phase.
        phases->push_back(Engine::Input::GetMouseButtonDown(0) ? "start (input read)" : "start");
    }
    void OnDestroy() override {
        // The camera's x serves as a clock: 40 means the blender has already moved the main camera
        // this frame, 0 that it has not.
        phases->push_back("destroy, camera at x " +
                          std::to_string(static_cast<int>(Engine::Camera::main().position.x)));
    }
};

TEST(Runtime, FrameRunsItsPhasesInTheDocumentedOrder) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    std::vector<std::string> phases;

    auto& probeObject = runtime.NewObject("probe", nullptr);
    probeObject.AddComponent<PhaseProbe>().phases = &phases;

    auto& buttonObject = runtime.NewObject("button", nullptr);
    buttonObject.transform().SetPosition({100, 40, 0});
    auto& button = buttonObject.AddComponent<Engine::Button>();
    button.AddListener([&] {
        phases.push_back(Engine::Input::GetMouseButtonDown(0) ? "click (input read)" : "click");
    });

    auto& cameraObject = runtime.NewObject("camera", nullptr);
    cameraObject.transform().SetPosition({40, 0, -10});
    cameraObject.AddComponent<Engine::VirtualCamera>();
    // With no blend the main camera jumps to x 40 within the one frame, which keeps the two
    // readings of its x clearly apart.
    runtime.NewObject("rig", nullptr).AddComponent<Engine::CameraBlender>().defaultBlendDuration =
        0;

    // Registered in reverse order of their phases, so only the runtime's order can sort them.
    auto tween = runtime.AddTween({[&](float) {
        phases.push_back("tween, camera at x " +
                         std::to_string(static_cast<int>(Engine::Camera::main().position.x)));
        return false;
    }});
    auto next = Engine::NextFrame([&] { phases.push_back("next frame"); });
    auto timer = Engine::Timer(0ms, [&] { phases.push_back("timer"); });
    auto update = Engine::EveryUpdate([&] {
        phases.push_back("update");
        // Destroyed in the update phase, yet the probe's entry must come last, after the tween and
        // the camera.
        Engine::Destroy(probeObject);
    });

    // Press and release both come before the frame, at the button's own position, so one frame has
    // to see a whole click.
    runtime.pointer().Press({100, 40});
    runtime.pointer().Release({100, 40});
    runtime.Frame();

    EXPECT_EQ(phases, (std::vector<std::string>{"start", "click (input read)", "update", "timer",
                                                "next frame", "tween, camera at x 0",
                                                "destroy, camera at x 40"}));
}

TEST(Runtime, TimeAdvancesByTheFixedStepAndTheScale) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    // Six frames at full scale give 0.1 s of game time, six at zero add nothing and six at half
    // add 0.05 s. Real time gets all 18 frames, 0.3 s, and so does the frame count.
    RunFrames(runtime, 6);
    Engine::Time::SetTimeScale(0);
    RunFrames(runtime, 6);
    Engine::Time::SetTimeScale(0.5f);
    RunFrames(runtime, 6);

    EXPECT_NEAR(Engine::Time::time(), 0.1 + 0.05, 1e-9);
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup(), 0.3, 1e-6);
    EXPECT_FLOAT_EQ(Engine::Time::deltaTime(), 0.5f / 60);
    EXPECT_FLOAT_EQ(Engine::Time::unscaledDeltaTime(), 1.0f / 60);
    EXPECT_EQ(Engine::Time::frameCount(), 18);
}

// The frame (counted from 1) in which a timer of `delay` started before the first frame fires.
int FiringFrame(Engine::Runtime& runtime, std::chrono::milliseconds delay) {
    int fired = 0;
    auto timer =
        Engine::Timer(delay, [&] { fired = static_cast<int>(Engine::Time::frameCount()); });
    for (int i = 0; i < 200 && fired == 0; ++i)
        runtime.Frame();
    return fired;
}

struct TimerRow {
    const char* name;
    std::chrono::milliseconds delay;
    int frame;
};

class TimerDue : public testing::TestWithParam<TimerRow> {};

TEST_P(TimerDue, FiresInTheFirstFrameThatReachesItsDueTime) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    EXPECT_EQ(FiringFrame(runtime, GetParam().delay), GetParam().frame);
}

// 18 frames make exactly 300 ms, so that timer must fire in frame 18 and not slip by one through
// rounding. At 301 ms frame 18 falls short, and frame 19, at about 316.7 ms, is the first to reach
// it.
INSTANTIATE_TEST_SUITE_P(Timer, TimerDue,
                         testing::Values(TimerRow{"zero_delay_next_frame", 0ms, 1},
                                         TimerRow{"less_than_a_frame", 5ms, 1},
                                         TimerRow{"exactly_18_frames", 300ms, 18},
                                         TimerRow{"just_past_a_frame", 301ms, 19},
                                         TimerRow{"one_second", 1000ms, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Timer, SecondsRoundToWholeMilliseconds) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    int fired = 0;
    // As a float 0.3 is slightly more than 0.3; taken unrounded it would lie just past frame 18,
    // while rounding makes it 300 ms.
    auto timer = Engine::Timer(0.3f, [&] { fired = static_cast<int>(Engine::Time::frameCount()); });
    RunFrames(runtime, 20);
    EXPECT_EQ(fired, 18);
}

TEST(Timer, EqualDueTimesFireInStartOrderAndEarlierDueTimesFirst) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    std::vector<std::string> fired;
    // Started first but due last, in frame 12 against frame 6 for the others, so start order alone
    // would give the wrong list.
    auto late = Engine::Timer(200ms, [&] { fired.push_back("late"); });
    auto first = Engine::Timer(100ms, [&] { fired.push_back("first"); });
    auto second = Engine::Timer(100ms, [&] { fired.push_back("second"); });
    auto third = Engine::Timer(100ms, [&] { fired.push_back("third"); });
    RunFrames(runtime, 30);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "third", "late"}));
}

TEST(Timer, NeverFiresInsideThePhaseThatStartedIt) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    std::vector<long long> frames;
    Orbant::Framework::DisposablePtr inner;
    auto outer = Engine::Timer(0ms, [&] {
        frames.push_back(Engine::Time::frameCount());
        // Started inside the timer phase of frame 1 and already due, but it must wait for frame 2;
        // otherwise a timer that restarts itself with no delay would never let the phase end.
        inner = Engine::Timer(0ms, [&] { frames.push_back(Engine::Time::frameCount()); });
    });
    RunFrames(runtime, 3);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
}

TEST(Timer, DisposedTimerNeverFires) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    bool fired = false;
    auto timer = Engine::Timer(100ms, [&] { fired = true; });
    // The timer is due in frame 6. It is disposed after two frames, and the ten that follow carry
    // the time well past that point.
    RunFrames(runtime, 2);
    timer->Dispose();
    RunFrames(runtime, 10);
    EXPECT_FALSE(fired);
}

TEST(TimeScale, ZeroStopsTimersAndTweensButNotRealTime) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("mover", nullptr);
    bool fired = false;
    auto timer = Engine::Timer(100ms, [&] { fired = true; });
    auto tween = Engine::TweenMoveX(object.transform(), 10, 1, Engine::Ease::Linear);
    // Half of the timer's 100 ms has passed, so it is still pending when time stops.
    RunFrames(runtime, 3);
    const float xBeforePause = object.transform().position().x;

    Engine::Time::SetTimeScale(0);
    // Two real seconds, far beyond both the timer's delay and the tween's length.
    RunFrames(runtime, 120);
    EXPECT_FALSE(fired);
    EXPECT_FLOAT_EQ(object.transform().position().x, xBeforePause);
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup(), 123.0 / 60, 1e-4);

    Engine::Time::SetTimeScale(1);
    // With the three frames before the pause this makes seven, about 117 ms of game time, so the
    // timer fires only if the paused frames were not counted and its earlier progress was kept.
    RunFrames(runtime, 4);
    EXPECT_TRUE(fired);
    EXPECT_GT(object.transform().position().x, xBeforePause);
}

TEST(EveryUpdate, RunsInSubscriptionOrderFromTheNextFrameUntilDisposed) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    std::vector<std::string> calls;
    Orbant::Framework::DisposablePtr late;
    Orbant::Framework::DisposablePtr second;
    auto first = Engine::EveryUpdate([&] {
        calls.push_back("first");
        // Subscribes once, from inside the update phase of frame 1. The new stream must wait for
        // frame 2, so "late" is missing from the first round.
        if (!late)
            late = Engine::EveryUpdate([&] { calls.push_back("late"); });
        // Disposed by an earlier subscriber within the frame: it does not run again.
        if (Engine::Time::frameCount() == 2)
            second->Dispose();
    });
    second = Engine::EveryUpdate([&] { calls.push_back("second"); });
    RunFrames(runtime, 3);
    // Frame 1 gives first and second; frame 2 gives first, which disposes second, and then late;
    // frame 3 gives first and late.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"first", "second", "first", "late", "first", "late"}));
}

// A per-frame stream's handle may be kept anywhere (views keep theirs in long-lived lists):
// what the action holds goes when the stream ends all the same, and the handle does nothing
// once the runtime is gone.
enum class StreamEnd { Disposed, RuntimeGone };

class EveryUpdateEnd : public testing::TestWithParam<StreamEnd> {};

TEST_P(EveryUpdateEnd, LetsGoOfWhatTheActionHoldsWhileTheHandleIsKept) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    Orbant::Framework::DisposablePtr handle;
    {
        Engine::Runtime runtime(TestOptions(), TestRegistry());
        // The pointer is moved into the action, so the stream becomes the sole owner and the weak
        // pointer shows exactly when the action is let go.
        handle = Engine::EveryUpdate([held = std::move(held)] { ++*held; });
        RunFrames(runtime, 2);
        ASSERT_FALSE(watch.expired());
        EXPECT_EQ(*watch.lock(), 2);
        if (GetParam() == StreamEnd::Disposed) {
            handle->Dispose();
            // A second Dispose must do nothing.
            handle->Dispose();
            // The action need not be released inside Dispose itself: the test asks only that it is
            // gone two frames later.
            RunFrames(runtime, 2);
            EXPECT_TRUE(watch.expired());
        }
    }
    // The runtime is gone here, and the action with it, although the handle is still held.
    EXPECT_TRUE(watch.expired());
    handle->Dispose();
}

INSTANTIATE_TEST_SUITE_P(EveryUpdate, EveryUpdateEnd,
                         testing::Values(StreamEnd::Disposed, StreamEnd::RuntimeGone),
                         [](const auto& info) {
                             return info.param == StreamEnd::Disposed ? "disposed" : "runtime_gone";
                         });

TEST(NextFrame, RunsOnceInTheFrameAfterItWasRegistered) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    std::vector<long long> frames;
    RunFrames(runtime, 2);
    auto registered = Engine::EveryUpdate([&] {
        // Registers from the update phase of frame 3. The next-frame phase comes later in that
        // same frame, so the callback must be held back until frame 4.
        if (Engine::Time::frameCount() == 3) {
            (void)Engine::NextFrame([&] { frames.push_back(Engine::Time::frameCount()); });
        }
    });
    // Registered between frames 2 and 3, so it runs in frame 3; the remaining frames show that
    // neither callback repeats.
    auto before = Engine::NextFrame([&] { frames.push_back(Engine::Time::frameCount()); });
    RunFrames(runtime, 6);
    EXPECT_EQ(frames, (std::vector<long long>{3, 4}));
}

TEST(OneFrameCoroutine, CompletesTheNextFrameOnlyIfItsOwnerStillExists) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& kept = runtime.NewObject("kept", nullptr).AddComponent<EngineTests::Recorder>();
    auto& gone = runtime.NewObject("gone", nullptr).AddComponent<EngineTests::Recorder>();
    std::vector<std::string> completed;
    Engine::StartOneFrameCoroutine(kept, [&] {
        completed.push_back("kept in frame " + std::to_string(Engine::Time::frameCount()));
    });
    Engine::StartOneFrameCoroutine(gone, [&] { completed.push_back("gone"); });
    // The owner goes before any frame has run, so its completion must be dropped and not called on
    // a component that no longer exists.
    Engine::Destroy(gone.gameObject());
    runtime.FlushDestruction();
    RunFrames(runtime, 3);
    EXPECT_EQ(completed, (std::vector<std::string>{"kept in frame 1"}));
}

TEST(Runtime, FrameworkTimersRunOnGameTimeWhileTheRuntimeIsCurrent) {
    // Remembers the default scheduler from before, because the runtime replaces it while it lives
    // and must put the same one back at its end.
    auto* before = Orbant::Reactive::TimerScheduler::Default();
    {
        Engine::Runtime runtime(TestOptions(), TestRegistry());
        auto* scheduler = Orbant::Reactive::TimerScheduler::Default();
        ASSERT_NE(scheduler, nullptr);
        long long fired = 0;
        // Started through the framework's scheduler, yet it fires in frame 18 just like an engine
        // timer of 300 ms.
        auto timer = scheduler->ScheduleOnce(300ms, [&] { fired = Engine::Time::frameCount(); });
        RunFrames(runtime, 20);
        EXPECT_EQ(fired, 18);
        EXPECT_TRUE(Engine::Runtime::HasCurrent());
    }
    EXPECT_EQ(Orbant::Reactive::TimerScheduler::Default(), before);
}

}  // namespace
