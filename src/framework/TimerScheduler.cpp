/*
 * Keeps one program-wide scheduler pointer, null until one is installed; it is not owned, so the
 * installer must keep the scheduler alive.
 */
#include "framework/TimerScheduler.h"

#include <utility>

namespace Orbant::Reactive {

namespace {
TimerScheduler*& Installed() {
    static TimerScheduler* scheduler = nullptr;
    return scheduler;
}
}  // namespace

TimerScheduler* TimerScheduler::Default() {
    return Installed();
}

TimerScheduler* TimerScheduler::SetDefault(TimerScheduler* scheduler) {
    return std::exchange(Installed(), scheduler);
}

}  // namespace Orbant::Reactive
