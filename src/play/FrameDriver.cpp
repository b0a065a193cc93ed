#include "play/FrameDriver.h"

#include <algorithm>

#include "audio/SoundSystem.h"
#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"

namespace Game {
namespace {

// A frame never advances more than this, so a stall (a dragged window, a debugger) does not
// make the game jump ahead.
constexpr double kLongestFrameSeconds = 0.1;
// Pace used while the game has not asked for a frame rate.
constexpr int kDefaultFramesPerSecond = 60;

}  // namespace

FrameDriver::FrameDriver(Engine::Runtime& runtime, Engine::Platform* platform, Timing timing,
                         std::optional<std::int64_t> frameLimit)
    : _runtime(runtime),
      _platform(platform),
      _timing(timing),
      _frameLimit(frameLimit),
      _lastFrameStart(Engine::SecondsNow()) {}

bool FrameDriver::over() {
    return _closed || (_frameLimit && _framesRun >= *_frameLimit);
}

bool FrameDriver::Step() {
    for (;;) {
        const Outcome outcome = Advance();
        if (outcome != Outcome::Waiting)
            return outcome == Outcome::Ran;
    }
}

FrameDriver::Outcome FrameDriver::Advance() {
    if (over())
        return Outcome::Over;
    const bool windowed = _platform && !_platform->headless();
    if (windowed) {
        if (const Outcome window = PumpWindowEvents(); window != Outcome::Ran)
            return window;
    }

    double frameStart = Engine::SecondsNow();
    const double step = _timing == Timing::RealTime
                            ? std::clamp(frameStart - _lastFrameStart, 0.0, kLongestFrameSeconds)
                            : _runtime.options().fixedDeltaTime;
    _runtime.Frame(step);
    // The frame's sound is mixed once the frame has run, so what it started is heard with it.
    if (_sound)
        _sound->AdvanceFrame(step);
    _lastFrameStart = frameStart;
    ++_framesRun;

    if (windowed) {
        int target = Engine::Application::targetFrameRate();
        _platform->PaceFrame(frameStart, target > 0 ? target : kDefaultFramesPerSecond);
    }
    return Outcome::Ran;
}

FrameDriver::Outcome FrameDriver::PumpWindowEvents() {
    // Hidden or minimised, the game waits for the window's events instead of drawing.
    if (_hidden)
        _platform->WaitForEvent();
    const auto events = _platform->PollEvents(_runtime.pointer());
    if (events.quit) {
        _closed = true;
        return Outcome::Over;
    }
    if (events.visibilityChanged && events.hidden != _hidden) {
        _hidden = events.hidden;
        if (_hidden) {
            // The game is told it is paused and nothing is drawn until the window shows again.
            Engine::Application::NotifyPause(true);
            if (_sound)
                _sound->FadeOutLive();
            return Outcome::Waiting;
        }
        Engine::Application::NotifyPause(false);
        // The time spent hidden is not game time.
        _lastFrameStart = Engine::SecondsNow();
    }
    return _hidden ? Outcome::Waiting : Outcome::Ran;
}

}  // namespace Game
