#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/input/PointerRouter.h"
#include "engine/objects/Platform.h"
#include "engine/sdl/BandDrawing.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/HeadlessStart.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlPlatform.h"

namespace Engine::Sdl {

// The SDL2 platform. Headless, it draws with the software renderer into a 540x960 surface and
// needs no display. Windowed, it draws each frame straight into the letterboxed middle of a
// resizable window at the window's pixel size, so the game sees the same logical screen at any
// window size and a large or dense window shows sharp shapes and letters. A frame equal to the
// one the window shows is not drawn again (unless the window asks, after an expose or a
// resize). A screenshot draws the last frame again offscreen at 540x960.
class SdlBackend final : public Platform {
public:
    // Null, with one line on stderr, when SDL cannot give what the mode needs. A headless
    // backend takes what `started` made ahead, where given.
    [[nodiscard]] static std::unique_ptr<SdlBackend> Create(
        const PlatformOptions& options, std::optional<HeadlessStart> started = std::nullopt);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Headless there is nothing to poll; windowed, quits, visibility and the pointer.
    Events PollEvents(PointerState& pointer) override;
    // Headless, keeps the frame to draw when it is read back. Windowed, draws it letterboxed
    // in the window and shows it, unless it equals the frame shown and the window has not
    // asked to be drawn again; the window, made hidden, is shown with the first frame.
    void Present(const DrawList& frame) override;
    // Headless, keeps the frame itself, where Present keeps a copy; windowed, as Present.
    void Keep(DrawList&& frame) override;
    // The same for the runtime's kept list, without copying or comparing it: headless it is
    // drawn when read back, windowed when it changed or the window asks to be drawn again.
    void Show(const DrawList& frame, bool changed) override;
    // The last frame at 540x960, whatever the window size.
    [[nodiscard]] ScreenshotResult SaveScreenshot(const std::filesystem::path& file) override;
    // Waits at most a quarter second for a window event; returns at once when headless.
    void WaitForEvent() override;
    // Headless, draws the frame kept by the last Present; windowed, frames are drawn as they
    // are presented, so there is nothing left to draw.
    void DrawPendingFrame() override;
    // Windowed, waits until the next frame is due on a steady beat: the display's refresh
    // when presents wait for it (vsync), else `framesPerSecond`; a frame that was presented
    // with vsync has waited already. Headless frames run as fast as they can.
    void PaceFrame(double frameStartSeconds, int framesPerSecond) override;
    [[nodiscard]] bool headless() const override { return _window == nullptr; }
    // The window, or null when headless.
    [[nodiscard]] SDL_Window* window() const { return _window.get(); }
    // How many frames have been drawn into the window and shown.
    [[nodiscard]] std::int64_t framesShown() const { return _framesShown; }

private:
    SdlBackend() = default;

    [[nodiscard]] bool OpenHeadless(std::optional<HeadlessStart>& started);
    [[nodiscard]] bool OpenWindow(const std::string& title);
    // The last presented frame as a 540x960 surface, null when it cannot be read. Headless it
    // is the renderer's own surface, lent until the next frame is drawn; windowed, a surface
    // of its own, held in `owned`.
    struct FrameSurface {
        SDL_Surface* pixels = nullptr;
        SurfaceHandle owned;
    };
    [[nodiscard]] FrameSurface ReadLastFrame();
    [[nodiscard]] Vector2 ToLogical(float windowX, float windowY) const;
    // Picks the window's renderer: an accelerated one presenting with vsync, unless it draws
    // on the processor through a software OpenGL driver, where SDL's own software renderer
    // does the same work for a fraction of the cost.
    [[nodiscard]] bool CreateWindowRenderer(bool openGlWindow);
    // Makes the 540x960 texture a window's screenshots are drawn into.
    [[nodiscard]] bool CreateFrameTarget();
    // Draws the frame into the window's back buffer at `outputSize` pixels and shows it.
    void DrawInWindow(const DrawList& frame, SDL_Point outputSize);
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

    // Members go in reverse order: the painter (text textures and fonts) before the screenshot
    // texture, both before the renderer that made them, the renderer before its window or
    // surface, and the subsystems last.
    Subsystems _subsystems;
    WindowHandle _window;
    SurfaceHandle _surface;
    RendererHandle _renderer;
    TextureHandle _target;
    std::unique_ptr<Painter> _painter;
    // Headless: draws the frame's shapes in bands on other threads too.
    std::unique_ptr<BandDrawing> _bands;
    // A frame given by Present, which the backend keeps itself.
    std::optional<DrawList> _frameCopy;
    // The last headless frame, drawn only when it is read back (the copy or the runtime's
    // kept list); null once drawn.
    const DrawList* _undrawnFrame = nullptr;
    // Windowed: the frame the window shows, and its size in pixels when it was drawn.
    const DrawList* _shownFrame = nullptr;
    SDL_Point _shownSize{0, 0};
    // The window was exposed, resized or lost its contents: the next frame is drawn whatever.
    bool _redrawNeeded = true;
    std::int64_t _framesShown = 0;
    // Presents wait for the display's refresh, which lasts _displayPeriod seconds (0 unknown).
    bool _vsync = false;
    double _displayPeriod = 0;
    // The frame being paced was presented with vsync.
    bool _presentedWithVsync = false;
    FramePacer _pacer;
    PointerRouter _router;
    bool _hidden = false;
    // Whether the window has been shown: it is, once the first frame is presented.
    bool _shown = false;
};

}  // namespace Engine::Sdl
