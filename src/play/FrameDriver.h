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
// window's events before each frame, pauses the game while the window is hidden (waiting for
// events instead of drawing) and paces frames at the target frame rate.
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

    // Runs one frame; false (running none) once the run is over.
    [[nodiscard]] bool Step();
    // True once the frame limit is reached or the window was closed.
    [[nodiscard]] bool over();
    [[nodiscard]] std::int64_t framesRun() const { return _framesRun; }

private:
    // Polls the window; false when it was closed. Blocks while the window is hidden.
    bool PumpWindowEvents();

    Engine::Runtime& _runtime;
    Engine::Platform* _platform = nullptr;
    Audio::SoundSystem* _sound = nullptr;
    Timing _timing = Timing::Fixed;
    std::optional<std::int64_t> _frameLimit;
    std::int64_t _framesRun = 0;
    bool _closed = false;
    double _lastFrameStart = 0;
};

}  // namespace Game
