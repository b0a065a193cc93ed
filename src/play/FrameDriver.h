#pragma once

#include <cstdint>
#include <optional>

namespace Audio {
class SoundSystem;
}

namespace Engine {
class Platform;
class Runtime;
}  // namespace Engine

namespace Game {

// Runs the game's frames one at a time for the main loop, scripts and autoplay, and knows when
// the run is over: the frame limit is reached or the window was closed. Windowed, it polls the
// window's events before each frame, pauses the game while the window is hidden (running no
// frame until it shows again) and paces frames at the target frame rate.
class FrameDriver {
public:
    // How much time a frame advances.
    enum class Timing {
        // Exactly 1/60 s a frame: headless runs, scripts and autoplay, so every run repeats.
        Fixed,
        // The real time since the last frame, at most 0.1 s: a player at a window.
        RealTime,
    };

    FrameDriver(Engine::Runtime& runtime, Engine::Platform* platform, Timing timing,
                std::optional<std::int64_t> frameLimit);

    // After every frame, `sound` mixes that frame's time of sound (null: no sound).
    void AttachSound(Audio::SoundSystem* sound) { _sound = sound; }

    // What one turn came to.
    enum class Outcome {
        // A frame ran.
        Ran,
        // The window is hidden: the game is paused and no frame ran. A desktop window waits
        // here a little for its events; the page's turn simply ends.
        Waiting,
        // The run is over and no frame ran.
        Over,
    };
    // One turn: polls the window and runs a frame unless it is hidden or the run is over.
    [[nodiscard]] Outcome Advance();
    // Runs one frame, waiting out a hidden window; false (running none) once the run is over.
    [[nodiscard]] bool Step();
    // True once the frame limit is reached or the window was closed.
    [[nodiscard]] bool over();
    [[nodiscard]] std::int64_t framesRun() const { return _framesRun; }

private:
    // Polls the window: Over when it was closed, Waiting while it is hidden.
    Outcome PumpWindowEvents();

    Engine::Runtime& _runtime;
    Engine::Platform* _platform = nullptr;
    Audio::SoundSystem* _sound = nullptr;
    Timing _timing = Timing::Fixed;
    std::optional<std::int64_t> _frameLimit;
    std::int64_t _framesRun = 0;
    bool _closed = false;
    bool _hidden = false;
    double _lastFrameStart = 0;
};

}  // namespace Game
