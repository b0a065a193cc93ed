#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "engine/drawing/DrawList.h"
#include "engine/input/Input.h"

namespace Engine {

// What writing a screenshot came to: true when written, else why not, in one line.
struct ScreenshotResult {
    std::string error;
    [[nodiscard]] explicit operator bool() const { return error.empty(); }
};

// What the runtime needs of the machine under it: events in, frames out. The SDL backend is
// one; tests may run with none (no drawing).
class Platform {
public:
    virtual ~Platform() = default;

    struct Events {
        bool quit = false;
        // The window was hidden or minimised (true) or shown again (false).
        bool visibilityChanged = false;
        bool hidden = false;
    };

    // Moves the window's pointer events into `pointer` and reports window events.
    virtual Events PollEvents(PointerState& pointer) = 0;
    // Draws a frame (offscreen when headless); the platform keeps its own copy.
    virtual void Present(const DrawList& frame) = 0;
    // Shows the runtime's kept list, once a frame: `frame` stays alive and unchanged until the
    // next call (or until the runtime lets go of the platform, handing it a copy through
    // Present), and `changed` says whether it differs from what the last call showed, so that
    // a frame that changed nothing costs nothing. Platforms that keep no pointer draw it
    // through Present.
    virtual void Show(const DrawList& frame, bool changed) {
        if (changed)
            Present(frame);
    }
    // Takes the runtime's last frame when the runtime lets go of the platform for good: as
    // Present, but the platform may keep the frame itself instead of a copy.
    virtual void Keep(DrawList&& frame) { Present(frame); }
    // Draws a presented frame that is still waiting (headless platforms draw lazily, when a
    // screenshot reads the frame back); benchmarks call it to measure the drawing itself.
    virtual void DrawPendingFrame() {}
    // Writes the last drawn frame as PNG. The caller reports a failure, so that it reads as one
    // line with the caller's own context (a script's FILE:LINE).
    [[nodiscard]] virtual ScreenshotResult SaveScreenshot(const std::filesystem::path& file) = 0;
    // Blocks until an event arrives (used while the window is hidden).
    virtual void WaitForEvent() = 0;
    // Waits out what is left of a frame begun at `frameStartSeconds` (a SecondsNow reading)
    // at `framesPerSecond`. A platform whose frames follow the display (the browser's
    // animation frames) has nothing to wait for.
    virtual void PaceFrame(double frameStartSeconds, int framesPerSecond) {
        (void)frameStartSeconds;
        (void)framesPerSecond;
    }
    [[nodiscard]] virtual bool headless() const = 0;
    // Whether the platform can reach a vibration motor (the page: the device may still have
    // none, and then a vibration does nothing).
    [[nodiscard]] virtual bool hasHaptics() const { return false; }
    // Vibrates in a pattern of milliseconds on, off, on ...
    virtual void Vibrate(std::span<const int> pattern) { (void)pattern; }
};

// Seconds on a clock that never goes back, for measuring frames.
[[nodiscard]] double SecondsNow();

}  // namespace Engine
