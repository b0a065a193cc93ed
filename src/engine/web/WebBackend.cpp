#include "engine/web/WebBackend.h"

#include <cstdint>

#include "engine/input/Letterbox.h"

namespace Engine::Web {
namespace {

// On the fixed step, the game runs frames for this long before the browser gets its turn, so
// the page stays responsive and a long script still runs many frames per animation frame.
constexpr double kFixedStepBurstSeconds = 0.012;

}  // namespace

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options) {
    return std::make_unique<WebBackend>(options);
}

void WebBackend::YieldToBrowser() {
    // A hidden page gets no animation frames: the visibility change is already queued and is
    // taken below without waiting.
    if (Page::PageHidden())
        return;
    if (_options.pacing == PlatformOptions::Pacing::FixedStep) {
        if (SecondsNow() - _lastYield < kFixedStepBurstSeconds)
            return;
        DrawPendingFrame();
    }
    Page::WaitForAnimationFrame();
    _lastYield = SecondsNow();
}

Platform::Events WebBackend::PollEvents(PointerState& pointer) {
    if (!_hidden)
        YieldToBrowser();
    Events events;
    for (Page::QueuedEvent event = Page::NextEvent(); event.kind != Page::QueuedEvent::Kind::None;
         event = Page::NextEvent()) {
        if (event.kind == Page::QueuedEvent::Kind::Hidden ||
            event.kind == Page::QueuedEvent::Kind::Shown) {
            const bool hidden = event.kind == Page::QueuedEvent::Kind::Hidden;
            if (hidden != _hidden) {
                _hidden = hidden;
                events.visibilityChanged = true;
                events.hidden = hidden;
            }
            continue;
        }
        Route(event, pointer);
    }
    return events;
}

void WebBackend::Route(const Page::QueuedEvent& event, PointerState& pointer) {
    const Page::CanvasSize canvas = Page::FitCanvas();
    const Letterbox box =
        FitLetterbox(static_cast<float>(canvas.width), static_cast<float>(canvas.height));
    const Vector2 logical =
        WindowToLogical(box, {static_cast<float>(event.x), static_cast<float>(event.y)});
    const auto source = event.touch ? PointerRouter::Source::Finger : PointerRouter::Source::Mouse;
    const auto id = static_cast<std::int64_t>(event.pointerId);
    switch (event.kind) {
        case Page::QueuedEvent::Kind::PointerDown:
            _router.Down(source, id, logical, pointer);
            break;
        case Page::QueuedEvent::Kind::PointerMove:
            _router.Motion(source, id, logical, pointer);
            break;
        case Page::QueuedEvent::Kind::PointerUp:
            _router.Up(source, id, logical, pointer);
            break;
        default:
            break;
    }
}

void WebBackend::Present(const DrawList& frame) {
    if (_hidden)
        return;
    if (_options.pacing == PlatformOptions::Pacing::AnimationFrames) {
        _painter.Draw(frame, Page::FitCanvas());
        return;
    }
    _undrawnFrame = frame;
}

void WebBackend::DrawPendingFrame() {
    if (!_undrawnFrame)
        return;
    _painter.Draw(*_undrawnFrame, Page::FitCanvas());
    _undrawnFrame.reset();
}

ScreenshotResult WebBackend::SaveScreenshot(const std::filesystem::path& file) {
    DrawPendingFrame();
    Page::KeepScreenshot(file.string());
    return {};
}

void WebBackend::WaitForEvent() {
    Page::WaitForPageEvent();
}

void WebBackend::Vibrate(std::span<const int> pattern) {
    Page::Vibrate(pattern);
}

}  // namespace Engine::Web
