#include "engine/web/PageBridge.h"

#include <emscripten.h>

// The page script's side of these calls is web/engine-glue.js.
// The event is written as five doubles: kind, pointer id, touch, x, y.
EM_JS(void, ss_next_event, (double* out), { StackSiegePage.nextEvent(out >> 3); });
EM_JS(void, ss_count_events_at, (const int* count), { StackSiegePage.countEventsAt(count); });
EM_JS(int, ss_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, ss_run_turns, (), { StackSiegePage.runTurns(); });
EM_JS(void, ss_fit_canvas, (double* out), { StackSiegePage.fitCanvas(out >> 3); });
EM_JS(void, ss_vibrate, (const int* pattern, int count), {
    StackSiegePage.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
EM_JS(void, ss_canvas_size, (double* out), { StackSiegePage.canvasSize(out >> 3); });
EM_JS(void, ss_keep_screenshot, (const char* name),
      { StackSiegePage.keepScreenshot(UTF8ToString(name)); });

// The page's side calls this for each turn; 0 once the game is over.
extern "C" EMSCRIPTEN_KEEPALIVE int ss_page_turn();

namespace Engine::Web::Page {

namespace {

// How many events the page has queued, which the page's script keeps up to date here.
int gQueuedEvents = 0;
bool gCounted = false;

}  // namespace

QueuedEvent NextEvent() {
    if (!gCounted) {
        gCounted = true;
        ss_count_events_at(&gQueuedEvents);
    }
    if (gQueuedEvents == 0)
        return {};
    double out[5] = {};
    ss_next_event(out);
    QueuedEvent event;
    event.kind = static_cast<QueuedEvent::Kind>(static_cast<int>(out[0]));
    event.pointerId = out[1];
    event.touch = out[2] != 0;
    event.x = out[3];
    event.y = out[4];
    return event;
}

bool PageHidden() {
    return ss_page_hidden() != 0;
}

namespace {

bool (*gTurn)() = nullptr;

}  // namespace

void RunTurns(bool (*turn)()) {
    gTurn = turn;
    ss_run_turns();
}

CanvasSize FitCanvas() {
    double out[7] = {};
    ss_fit_canvas(out);
    return {out[0], out[1], out[2], out[3], out[4], out[5], out[6]};
}

Letterbox PlaceLayout(const CanvasSize& canvas) {
    return FitLetterbox(
        static_cast<float>(canvas.width), static_cast<float>(canvas.height),
        {static_cast<float>(canvas.safeLeft), static_cast<float>(canvas.safeTop),
         static_cast<float>(canvas.safeRight), static_cast<float>(canvas.safeBottom)});
}

void Vibrate(std::span<const int> pattern) {
    if (!pattern.empty())
        ss_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

CanvasSize CanvasSizeNow() {
    double out[3] = {};
    ss_canvas_size(out);
    return {out[0], out[1], out[2]};
}

void KeepScreenshot(const std::string& name) {
    ss_keep_screenshot(name.c_str());
}

}  // namespace Engine::Web::Page

extern "C" int ss_page_turn() {
    return Engine::Web::Page::gTurn != nullptr && Engine::Web::Page::gTurn() ? 1 : 0;
}
