#pragma once

#include <optional>

#include "engine/input/PointerRouter.h"
#include "engine/objects/Platform.h"
#include "engine/web/CanvasPainter.h"
#include "engine/web/PageBridge.h"
#include "engine/web/WebPlatform.h"

namespace Engine::Web {

// The browser platform. The page runs the game's turns from its animation frames (see
// Page::RunTurns); each PollEvents takes the pointer events and visibility changes the page
// queued since the last one.
class WebBackend final : public Platform {
public:
    explicit WebBackend(const PlatformOptions& options) : _options(options) {}

    Events PollEvents(PointerState& pointer) override;
    // Draws at once at the page's pace; on the fixed step only the frame shown at the end of
    // the turn (or read back for a screenshot) is drawn.
    void Present(const DrawList& frame) override;
    // The same for the runtime's kept list: the canvas is left as it is when the frame did not
    // change and the canvas kept its size.
    void Show(const DrawList& frame, bool changed) override;
    void DrawPendingFrame() override;
    // Keeps the canvas's PNG under the file's name for the page to read back.
    [[nodiscard]] ScreenshotResult SaveScreenshot(const std::filesystem::path& file) override;
    // Returns at once: the page's next turn comes with its next event.
    void WaitForEvent() override;
    [[nodiscard]] bool headless() const override { return false; }
    [[nodiscard]] bool hasHaptics() const override { return true; }
    // navigator.vibrate, where the browser has it.
    void Vibrate(std::span<const int> pattern) override;

private:
    [[nodiscard]] bool fixedStep() const {
        return _options.pacing == PlatformOptions::Pacing::FixedStep;
    }
    void Route(const Page::QueuedEvent& event, PointerState& pointer);
    void Draw(const DrawList& frame);

    PlatformOptions _options;
    CanvasPainter _painter;
    PointerRouter _router;
    std::optional<DrawList> _frameCopy;
    // The frame to draw at the end of a fixed-step turn, null once drawn.
    const DrawList* _undrawnFrame = nullptr;
    // The canvas's size when it was last drawn.
    Page::CanvasSize _drawnSize{};
    bool _hidden = false;
};

}  // namespace Engine::Web
