#pragma once

#include <chrono>
#include <functional>

#include "framework/Disposable.h"

namespace Orbant::Reactive {

// The platform's default scheduler for time-based operations: one-shot timers on game time,
// on the main thread. The engine installs its scheduler here.
class TimerScheduler {
public:
    virtual ~TimerScheduler() = default;
    virtual Framework::DisposablePtr ScheduleOnce(std::chrono::milliseconds delay,
                                                  std::function<void()> action) = 0;

    // The installed scheduler, or null.
    static TimerScheduler* Default();
    // Installs a scheduler and returns the one it replaces.
    static TimerScheduler* SetDefault(TimerScheduler* scheduler);
};

}  // namespace Orbant::Reactive
