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
    if (over())
        return false;
    const bool windowed = _platform && !_platform->headless();
    if (windowed && !PumpWindowEvents())
        return false;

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
    return true;
}

bool FrameDriver::PumpWindowEvents() {
    auto events = _platform->PollEvents(_runtime.pointer());
    if (events.quit) {
        _closed = true;
        return false;
    }
    if (!(events.visibilityChanged && events.hidden))
        return true;

    // Hidden or minimised: the game is told it is paused and nothing is drawn until the
    // window shows again.
    Engine::Application::NotifyPause(true);
    if (_sound)
        _sound->FadeOutLive();
    bool hidden = true;
    while (hidden) {
        _platform->WaitForEvent();
        events = _platform->PollEvents(_runtime.pointer());
        if (events.quit) {
            _closed = true;
            return false;
        }
        if (events.visibilityChanged)
            hidden = events.hidden;
    }
    Engine::Application::NotifyPause(false);
    // The time spent hidden is not game time.
    _lastFrameStart = Engine::SecondsNow();
    return true;
}

}  // namespace Game
