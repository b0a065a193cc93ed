/*
 * Joins the game's platform calls to the page: queued page events become pointer input and
 * visibility changes, and draw lists go to the painter. At the page's pace Present and Show draw
 * at once; on the fixed step they only note the frame in _undrawnFrame, and DrawPendingFrame draws
 * the latest. Polling sets _hidden, which makes both skip their frames.
 */
#include "engine/web/WebBackend.h"

#include <cstdint>

#include "engine/input/Letterbox.h"

namespace Engine::Web {
std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options) {
    return std::make_unique<WebBackend>(options);
}

Platform::Events WebBackend::PollEvents(PointerState& pointer) {
    Events events;
    for (Page::QueuedEvent event = Page::NextEvent(); event.kind != Page::QueuedEvent::Kind::None;
         event = Page::NextEvent()) {
        if (event.kind == Page::QueuedEvent::Kind::Hidden ||
            event.kind == Page::QueuedEvent::Kind::Shown) {
            const bool hidden = event.kind == Page::QueuedEvent::Kind::Hidden;
            // Repeats are dropped. Hidden then Shown in one poll reports a change with hidden
            // false.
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
    // Fitted for each event, so the position is mapped with the current layout. _drawnSize is left
    // alone, so Show can still notice a new size.
    const Page::CanvasSize canvas = Page::FitCanvas();
    const Letterbox box = Page::PlaceLayout(canvas);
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

void WebBackend::Draw(const DrawList& frame) {
    _drawnSize = Page::FitCanvas();
    _painter.Draw(frame, _drawnSize);
}

void WebBackend::Present(const DrawList& frame) {
    if (_hidden)
        return;
    // Copied because the pending pointer may outlive the caller's list.
    _frameCopy = frame;
    if (!fixedStep()) {
        Draw(*_frameCopy);
        return;
    }
    _undrawnFrame = &*_frameCopy;
}

void WebBackend::Show(const DrawList& frame, bool changed) {
    if (_hidden)
        return;
    if (fixedStep()) {
        // Keeps a pointer without copying, so the list must live until it is drawn. An unchanged
        // frame still replaces a pending one, which would otherwise be drawn in its place.
        if (changed || _undrawnFrame != nullptr)
            _undrawnFrame = &frame;
        return;
    }
    if (!changed) {
        // A resized viewport draws the same frame again at its new size.
        const Page::CanvasSize size = Page::CanvasSizeNow();
        if (size.width == _drawnSize.width && size.height == _drawnSize.height &&
            size.pixelRatio == _drawnSize.pixelRatio)
            return;
    }
    Draw(frame);
}

void WebBackend::DrawPendingFrame() {
    if (_undrawnFrame == nullptr)
        return;
    Draw(*_undrawnFrame);
    _undrawnFrame = nullptr;
}

ScreenshotResult WebBackend::SaveScreenshot(const std::filesystem::path& file) {
    // On the fixed step the latest frame may not be on the canvas yet.
    DrawPendingFrame();
    Page::KeepScreenshot(file.string());
    return {};
}

void WebBackend::WaitForEvent() {}

void WebBackend::Vibrate(std::span<const int> pattern) {
    Page::Vibrate(pattern);
}

}  // namespace Engine::Web
