/*
 * Gives each frame an end time spaced one period from the last, restarting the beat when it is
 * lost.
 */
#include "engine/sdl/FramePacer.h"

#include <algorithm>

namespace Engine::Sdl {

double FramePacer::Next(double frameStart, double now, double period, bool presentWaited) {
    double due = _due;
    if (due < now - period || due > now + period)
        due = std::max(frameStart + period, now);
    // With a period of 16 and a frame due at 100, a present back at 95 is past 92, so the next is
    // due at 111.
    if (presentWaited && now >= due - period / 2) {
        _due = now + period;
        return now;
    }
    _due = due + period;
    return due;
}

}  // namespace Engine::Sdl
