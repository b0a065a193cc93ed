/*
 * Tests delayed calls without waiting, and a dictionary copy that follows its source. A recording
 * scheduler makes itself the default for as long as it lives, so DelayedCall leaves its timers
 * there and the test inspects or fires them by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

#include "framework/ObservableDictionary.h"
#include "framework/ReactiveExtensions.h"
#include "framework/TimerScheduler.h"

namespace {

using namespace Orbant::Reactive;

// A scheduler that only records the timers it was asked for, so a test fires them by hand.
class RecordingScheduler final : public TimerScheduler {
public:
    // The previous default is kept and put back by the destructor. Instances must therefore end in
    // the reverse of the order they began, or the default would point to a destroyed scheduler.
    RecordingScheduler() : _previous(TimerScheduler::SetDefault(this)) {}
    ~RecordingScheduler() override { TimerScheduler::SetDefault(_previous); }

    Orbant::Framework::DisposablePtr ScheduleOnce(std::chrono::milliseconds delay,
                                                  std::function<void()> action) override {
        // The list and the cancelling closure share the timer, so the flag can still be set after
        // the scheduler and its list are gone.
        auto timer = std::make_shared<Pending>(Pending{delay, std::move(action), false});
        timers.push_back(timer);
        return Orbant::Framework::MakeDisposable([timer] { timer->cancelled = true; });
    }

    // Fired timers stay in the list, so a second call would run them again; only cancelled ones
    // are skipped.
    void FireAll() {
        for (auto& timer : timers) {
            if (!timer->cancelled)
                timer->action();
        }
    }

    struct Pending {
        std::chrono::milliseconds delay;
        std::function<void()> action;
        bool cancelled;
    };
    std::vector<std::shared_ptr<Pending>> timers;

private:
    TimerScheduler* _previous;
};

// `milliseconds` is checked only in rows that are not immediate.
struct DelayCase {
    const char* name;
    float seconds;
    bool immediate;
    long long milliseconds;
};

class DelayedCallRounding : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedCallRounding, CallsAtOnceOrSchedulesWholeMilliseconds) {
    RecordingScheduler scheduler;
    int calls = 0;
    auto result = ReactiveExtensions::DelayedCall([&] { ++calls; }, GetParam().seconds);
    if (GetParam().immediate) {
        EXPECT_EQ(calls, 1);
        // An immediate call has finished before DelayedCall returns, and there is no handle to
        // dispose: the result is null.
        EXPECT_EQ(result, nullptr);
        EXPECT_TRUE(scheduler.timers.empty());
    } else {
        EXPECT_EQ(calls, 0);
        ASSERT_EQ(scheduler.timers.size(), 1u);
        EXPECT_EQ(scheduler.timers[0]->delay.count(), GetParam().milliseconds);
        scheduler.FireAll();
        EXPECT_EQ(calls, 1);
    }
}

// The choice is made after rounding to whole milliseconds: 0.0004 s is 0.4 ms, rounds to 0 and
// runs at once, while 0.0005 s rounds up to 1 ms and is scheduled.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallRounding,
                         ::testing::Values(DelayCase{"Zero", 0.0f, true, 0},
                                           DelayCase{"Negative", -1.0f, true, 0},
                                           DelayCase{"BelowHalfAMillisecond", 0.0004f, true, 0},
                                           DelayCase{"HalfAMillisecondRoundsUp", 0.0005f, false, 1},
                                           DelayCase{"WinDelay", 0.3f, false, 300},
                                           DelayCase{"TwoSeconds", 2.0f, false, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelayedCall, DisposingBeforeTheTickCancelsTheCall) {
    RecordingScheduler scheduler;
    int calls = 0;
    ReactiveExtensions::DelayedCall([&] { ++calls; }, 1.0f)->Dispose();
    scheduler.FireAll();
    EXPECT_EQ(calls, 0);
}

TEST(DelayedCall, RefusesDelaysThatAreNotATimeSpan) {
    RecordingScheduler scheduler;
    EXPECT_THROW(ReactiveExtensions::DelayedCall([] {}, std::nanf("")), std::invalid_argument);
    EXPECT_THROW(ReactiveExtensions::DelayedCall([] {}, std::numeric_limits<float>::max()),
                 std::overflow_error);
    // Negative infinity is refused, although a finite negative delay such as -1 simply runs at
    // once.
    EXPECT_THROW(ReactiveExtensions::DelayedCall([] {}, -std::numeric_limits<float>::infinity()),
                 std::overflow_error);
}

TEST(CreateCachedDictionary, MirrorsAdditionsAndRemovalsButNotReplacements) {
    ObservableDictionary<int, std::string> source;
    source.Set(1, "one");
    source.Set(2, "two");
    source.Set(3, "three");

    // The copy starts with the three present entries and is then kept up to date by the two
    // subscriptions, so both handles must be held.
    auto [copy, onAdd, onRemove] = ReactiveExtensions::CreateCachedDictionary(source);
    EXPECT_EQ(copy->size(), 3u);

    source.Set(4, "four");
    source.Remove(1);
    // Key 2 already exists, so this raises a replace notice, which the copy does not follow: it
    // keeps "two".
    source.Set(2, "deux");
    EXPECT_EQ(copy->count(4), 1u);
    EXPECT_EQ(copy->count(1), 0u);
    EXPECT_EQ(copy->at(2), "two");

    // Once both handles are disposed the copy remains readable but no longer changes, so key 5
    // never reaches it.
    onAdd->Dispose();
    onRemove->Dispose();
    source.Set(5, "five");
    EXPECT_EQ(copy->count(5), 0u);
}

}  // namespace
