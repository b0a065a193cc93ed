#pragma once

#include <span>
#include <string>

#include "engine/input/Letterbox.h"

namespace Engine::Web::Page {

// The calls between the game and the page's script (web/engine-glue.js). None of them waits:
// the page calls the game's turn from its animation frames.

// What the page has queued for the game since it last asked.
struct QueuedEvent {
    enum class Kind { None, PointerDown, PointerMove, PointerUp, Hidden, Shown };
    Kind kind = Kind::None;
    // The pointer's id (the first touch, the mouse); a mouse has no finger.
    double pointerId = 0;
    bool touch = false;
    // CSS pixels from the canvas's top left corner.
    double x = 0;
    double y = 0;
};

// The oldest queued event, or one of kind None when there is none.
[[nodiscard]] QueuedEvent NextEvent();
// True while the page is hidden.
[[nodiscard]] bool PageHidden();
// Starts calling `turn` from every animation frame, and once more at once when the page is
// hidden (it then gets no animation frames, and the game must hear of it); the calls stop
// once `turn` answers false. Returns at once.
void RunTurns(bool (*turn)());
// The canvas's size in CSS pixels (the viewport), the device's pixel ratio and the safe
// area's insets (env(safe-area-inset-*)); the canvas's backing store is resized to match.
struct CanvasSize {
    double width = 0;
    double height = 0;
    double pixelRatio = 1;
    double safeLeft = 0;
    double safeTop = 0;
    double safeRight = 0;
    double safeBottom = 0;
};
// Where the layout goes on the canvas, in CSS pixels: centred in its safe area.
[[nodiscard]] Letterbox PlaceLayout(const CanvasSize& canvas);
[[nodiscard]] CanvasSize FitCanvas();
// Asks the browser to vibrate in a pattern of milliseconds on, off, on ...; nothing where it
// has no vibration.
void Vibrate(std::span<const int> pattern);
// The size FitCanvas would fit the canvas to, leaving the canvas as it is.
[[nodiscard]] CanvasSize CanvasSizeNow();
// Keeps the canvas's PNG under `name` for the page (and its tests) to read back.
void KeepScreenshot(const std::string& name);

}  // namespace Engine::Web::Page
