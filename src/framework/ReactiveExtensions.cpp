/*
 * Runs an action after a delay, either at once or through the installed timer scheduler. The
 * overload in seconds checks and rounds its value, then hands over to the one in milliseconds,
 * which chooses between calling directly and scheduling. A positive delay needs a scheduler
 * installed beforehand; a zero or negative one works without.
 */
#include "framework/ReactiveExtensions.h"

#include <cmath>
#include <stdexcept>

#include "framework/TimerScheduler.h"

namespace Orbant::Reactive {

namespace {
// The longest span a time span can hold, in milliseconds (its tick count is a signed 64-bit
// number of 100 ns ticks).
constexpr double kMaxMilliseconds = 922337203685477.0;
}  // namespace

Framework::DisposablePtr ReactiveExtensions::DelayedCall(std::function<void()> action,
                                                         float delaySec) {
    // Tested first because every ordered comparison with not-a-number is false: it would pass the
    // range check below and reach the integer cast, which is undefined for it.
    if (std::isnan(delaySec))
        throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // Rounding can turn a tiny delay into an immediate call: 0.0004 s gives 0.4, which becomes 0
    // ms.
    double milliseconds = std::round(static_cast<double>(delaySec) * 1000.0);
    if (milliseconds > kMaxMilliseconds || milliseconds < -kMaxMilliseconds)
        throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return DelayedCall(std::move(action),
                       std::chrono::milliseconds(static_cast<long long>(milliseconds)));
}

Framework::DisposablePtr ReactiveExtensions::DelayedCall(std::function<void()> action,
                                                         std::chrono::milliseconds delay) {
    if (delay <= std::chrono::milliseconds::zero()) {
        if (action)
            action();
        return nullptr;
    }
    auto* scheduler = TimerScheduler::Default();
    if (!scheduler)
        throw std::logic_error("No timer scheduler is installed.");
    return scheduler->ScheduleOnce(delay, [action = std::move(action)] {
        if (action)
            action();
    });
}

}  // namespace Orbant::Reactive
