#pragma once

#include <span>
#include <string>

namespace Engine::Web::Page {

// The calls between the game and the page's script (web/engine-glue.js). Waiting calls
// return to the browser and resume the game when their event comes.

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
// Gives the browser its turn until the next animation frame.
void WaitForAnimationFrame();
// Gives the browser its turn until the page queues an event for the game.
void WaitForPageEvent();
// The canvas's size in CSS pixels (the viewport) and the device's pixel ratio; the canvas's
// backing store is resized to match.
struct CanvasSize {
    double width = 0;
    double height = 0;
    double pixelRatio = 1;
};
[[nodiscard]] CanvasSize FitCanvas();
// Asks the browser to vibrate in a pattern of milliseconds on, off, on ...; nothing where it
// has no vibration.
void Vibrate(std::span<const int> pattern);
// Keeps the canvas's PNG under `name` for the page (and its tests) to read back.
void KeepScreenshot(const std::string& name);

}  // namespace Engine::Web::Page
