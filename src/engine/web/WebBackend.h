#pragma once

#include <optional>

#include "engine/input/PointerRouter.h"
#include "engine/objects/Platform.h"
#include "engine/web/CanvasPainter.h"
#include "engine/web/PageBridge.h"
#include "engine/web/WebPlatform.h"

namespace Engine::Web {

// The browser platform. Every PollEvents is the frame's turn boundary: the game gives the
// browser its turn (until the next animation frame, or, on the fixed step, once a frame's
// worth of time has been used), then takes the pointer events and visibility changes the page
// queued meanwhile.
class WebBackend final : public Platform {
public:
    explicit WebBackend(const PlatformOptions& options) : _options(options) {}

    Events PollEvents(PointerState& pointer) override;
    // Draws at once at the page's pace; on the fixed step only the frame shown at the turn
    // boundary (or read back for a screenshot) is drawn.
    void Present(const DrawList& frame) override;
    void DrawPendingFrame() override;
    // Keeps the canvas's PNG under the file's name for the page to read back.
    [[nodiscard]] ScreenshotResult SaveScreenshot(const std::filesystem::path& file) override;
    // Waits for the page to queue an event (it is hidden: no animation frames come).
    void WaitForEvent() override;
    [[nodiscard]] bool headless() const override { return false; }
    [[nodiscard]] bool hasHaptics() const override { return true; }
    // navigator.vibrate, where the browser has it.
    void Vibrate(std::span<const int> pattern) override;

private:
    // Gives the browser its turn when this pacing asks for it now.
    void YieldToBrowser();
    void Route(const Page::QueuedEvent& event, PointerState& pointer);

    PlatformOptions _options;
    CanvasPainter _painter;
    PointerRouter _router;
    std::optional<DrawList> _undrawnFrame;
    bool _hidden = false;
    double _lastYield = 0;
};

}  // namespace Engine::Web
