#pragma once

#include <optional>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/Platform.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/PointerRouter.h"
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
    // Draws the frame, then (windowed) shows it letterboxed in the window.
    void Present(const DrawList& frame) override;
    // The last frame at 540x960, whatever the window size.
    bool SaveScreenshot(const std::filesystem::path& file) override;
    // Waits at most a quarter second for a window event; returns at once when headless.
    void WaitForEvent() override;
    // True when drawing offscreen with no window.
    void DrawPendingFrame() override;
    [[nodiscard]] bool headless() const override { return _window == nullptr; }
    // The window, or null when headless.
    [[nodiscard]] SDL_Window* window() const { return _window; }

private:
    SdlBackend() = default;

    [[nodiscard]] bool OpenHeadless();
    [[nodiscard]] bool OpenWindow(const std::string& title);
    // The last presented frame as a 540x960 surface (owned by the caller unless it is ours).
    [[nodiscard]] SDL_Surface* ReadLastFrame(bool& owned);
    [[nodiscard]] Vector2 ToLogical(float windowX, float windowY) const;
    // Makes the 540x960 frame texture the window's frames are drawn into.
    [[nodiscard]] bool CreateFrameTarget();
    // The graphics device was reset and every texture is gone.
    void RecoverTextures();

    Uint32 _subsystems = 0;
    SDL_Window* _window = nullptr;
    // The last headless frame, drawn only when it is read back.
    std::optional<DrawList> _undrawnFrame;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    std::unique_ptr<Painter> _painter;
    PointerRouter _router;
    bool _hidden = false;
};

}  // namespace Engine::Sdl
