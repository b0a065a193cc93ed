#pragma once

namespace Engine::Sdl {

// Keeps a window's frames on a steady beat. Each frame is due one period after the previous
// one was due, not after it happened to end, so sleeping a little too long does not add up;
// a frame late by less than a period only shortens the next one. A stall of more than a
// period, or a beat that no longer fits the period, starts the beat again from the frame.
class FramePacer {
public:
    // When the frame that began at `frameStart` and ends `now` should hand over to the next
    // (the caller sleeps until then; at or before `now` it goes on at once). `presentWaited` says
    // the frame was presented with vsync: the present returned at the display's refresh, so the
    // beat follows the display from there, unless it returned so early that the display cannot have
    // waited.
    [[nodiscard]] double Next(double frameStart, double now, double period, bool presentWaited);

private:
    // When the current frame is due to end; 0 before the first frame.
    double _due = 0;
};

}  // namespace Engine::Sdl
