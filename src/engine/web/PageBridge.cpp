#include "engine/web/PageBridge.h"

#include <emscripten.h>

// The page script's side of these calls is web/engine-glue.js.
// The event is written as five doubles: kind, pointer id, touch, x, y.
EM_JS(void, ss_next_event, (double* out), { StackSiegePage.nextEvent(out >> 3); });
EM_JS(int, ss_page_hidden, (), { return document.hidden ? 1 : 0; });
EM_ASYNC_JS(void, ss_wait_animation_frame, (), { await StackSiegePage.animationFrame(); });
EM_ASYNC_JS(void, ss_wait_page_event, (), { await StackSiegePage.pageEvent(); });
EM_JS(void, ss_fit_canvas, (double* out), { StackSiegePage.fitCanvas(out >> 3); });
EM_JS(void, ss_vibrate, (const int* pattern, int count), {
    StackSiegePage.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
EM_JS(void, ss_keep_screenshot, (const char* name),
      { StackSiegePage.keepScreenshot(UTF8ToString(name)); });

namespace Engine::Web::Page {

QueuedEvent NextEvent() {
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

void WaitForAnimationFrame() {
    ss_wait_animation_frame();
}

void WaitForPageEvent() {
    ss_wait_page_event();
}

CanvasSize FitCanvas() {
    double out[3] = {};
    ss_fit_canvas(out);
    return {out[0], out[1], out[2]};
}

void Vibrate(std::span<const int> pattern) {
    if (!pattern.empty())
        ss_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

void KeepScreenshot(const std::string& name) {
    ss_keep_screenshot(name.c_str());
}

}  // namespace Engine::Web::Page
