/*
 * Reads the monotonic clock as fractional seconds; only differences between readings carry
 * meaning.
 */
#include "engine/objects/Platform.h"

#include <chrono>

namespace Engine {

double SecondsNow() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace Engine
