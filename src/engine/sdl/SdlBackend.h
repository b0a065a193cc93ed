#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/Platform.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/PointerRouter.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlPlatform.h"

namespace Engine::Sdl {

// The SDL2 platform. Headless, it draws with the software renderer into a 540x960 surface and
// needs no display. Windowed, it draws each frame into a 540x960 target texture and copies that
// into the letterboxed middle of a resizable window, so the game sees the same logical screen
// at any window size and the last frame can be read back for a screenshot.
class SdlBackend final : public Platform {
public:
    // Null, with one line on stderr, when SDL cannot give what the mode needs.
    [[nodiscard]] static std::unique_ptr<SdlBackend> Create(const PlatformOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Headless there is nothing to poll; windowed, quits, visibility and the pointer.
    Events PollEvents(PointerState& pointer) override;
    // Draws the frame, then (windowed) shows it letterboxed in the window; the window, made
    // hidden, is shown with the first frame presented.
    void Present(const DrawList& frame) override;
    // The last frame at 540x960, whatever the window size.
    [[nodiscard]] ScreenshotResult SaveScreenshot(const std::filesystem::path& file) override;
    // Waits at most a quarter second for a window event; returns at once when headless.
    void WaitForEvent() override;
    // Headless, draws the frame kept by the last Present; windowed, frames are drawn as they
    // are presented, so there is nothing left to draw.
    void DrawPendingFrame() override;
    // Sleeps what is left of the frame (windowed; headless frames run as fast as they can).
    void PaceFrame(double frameStartSeconds, int framesPerSecond) override;
    [[nodiscard]] bool headless() const override { return _window == nullptr; }
    // The window, or null when headless.
    [[nodiscard]] SDL_Window* window() const { return _window.get(); }

private:
    SdlBackend() = default;

    [[nodiscard]] bool OpenHeadless();
    [[nodiscard]] bool OpenWindow(const std::string& title);
    // A copy of the last presented frame as a 540x960 surface, or null when it cannot be read.
    [[nodiscard]] SurfaceHandle ReadLastFrame();
    [[nodiscard]] Vector2 ToLogical(float windowX, float windowY) const;
    // Makes the 540x960 frame texture the window's frames are drawn into.
    [[nodiscard]] bool CreateFrameTarget();
    // Draws the frame (windowed, into the window's back buffer) without showing the window.
    void DrawFrame(const DrawList& frame);
    // The graphics device was reset and every texture is gone.
    void RecoverTextures();

    // Ends the SDL subsystems this backend started, after everything below is gone.
    struct Subsystems {
        Subsystems() = default;
        Subsystems(const Subsystems&) = delete;
        Subsystems& operator=(const Subsystems&) = delete;
        ~Subsystems() {
            if (started != 0)
                SDL_QuitSubSystem(started);
        }
        Uint32 started = 0;
    };

    // Members go in reverse order: the painter (text textures and fonts) before the frame
    // texture, both before the renderer that made them, the renderer before its window or
    // surface, and the subsystems last.
    Subsystems _subsystems;
    WindowHandle _window;
    SurfaceHandle _surface;
    RendererHandle _renderer;
    TextureHandle _target;
    std::unique_ptr<Painter> _painter;
    // The last headless frame, drawn only when it is read back.
    std::optional<DrawList> _undrawnFrame;
    PointerRouter _router;
    bool _hidden = false;
    // Whether the window has been shown: it is, once the first frame is presented.
    bool _shown = false;
};

}  // namespace Engine::Sdl
