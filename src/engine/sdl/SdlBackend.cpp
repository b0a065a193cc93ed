#include "engine/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/content/MessageText.h"
#include "engine/core/Log.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Letterbox.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/ScreenSurface.h"

namespace Engine::Sdl {

namespace {

// The image library's reasons quote the file name; a long name is cut so the reason stays one
// readable line.
constexpr std::size_t kLongestReason = 160;

constexpr int kLogicalWidth = static_cast<int>(Camera::kScreenWidth);
constexpr int kLogicalHeight = static_cast<int>(Camera::kScreenHeight);
// A new window takes at most this share of the usable display, so its frame stays on screen.
constexpr float kDisplayShare = 0.9f;

// The portrait window size: the logical size, or smaller to fit the usable display.
SDL_Point InitialWindowSize() {
    float width = Camera::kScreenWidth;
    float height = Camera::kScreenHeight;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float fit = std::min({1.0f, kDisplayShare * static_cast<float>(usable.h) / height,
                                    kDisplayShare * static_cast<float>(usable.w) / width});
        width *= fit;
        height *= fit;
    }
    return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

// True when `renderer` draws through an OpenGL driver that runs on the processor. The OpenGL
// renderers leave their context current, so the driver can be asked for its name.
bool DrawsThroughSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr)
        return false;
    const unsigned char* name = getString(kGlRenderer);
    return name != nullptr && IsSoftwareOpenGlName(reinterpret_cast<const char*>(name));
}

// Seconds between two refreshes of the display the window is on; 0 when it does not say.
double DisplayPeriod(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return 0;
    return 1.0 / mode.refresh_rate;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const PlatformOptions& options,
                                               std::optional<HeadlessStart> started) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    const bool opened = options.headless ? backend->OpenHeadless(started)
                                         : backend->OpenWindow(options.windowTitle);
    if (!opened)
        return nullptr;
    backend->_painter =
        started ? std::make_unique<Painter>(*backend->_renderer, options.fontDir,
                                            std::move(started->fontFiles), std::move(started->ttf))
                : std::make_unique<Painter>(*backend->_renderer, options.fontDir);
    // A screenshot before the first frame shows a cleared screen. A window stays hidden until
    // the game presents its first frame, so the player never sees an empty or unfinished one.
    if (options.headless)
        backend->Present(DrawList{});
    return backend;
}

bool SdlBackend::OpenHeadless(std::optional<HeadlessStart>& started) {
    // Software drawing into a surface needs no SDL subsystem, so no display either.
    std::string failure;
    if (started) {
        _surface = std::move(started->surface);
        _renderer = std::move(started->renderer);
        failure = started->failure;
    } else {
        _surface = NewFrameSurface();
        if (_surface != nullptr)
            _renderer.reset(SDL_CreateSoftwareRenderer(_surface.get()));
        if (_renderer == nullptr)
            failure = SDL_GetError();
    }
    if (_renderer == nullptr) {
        ReportDiagnostic("cannot draw offscreen: SDL: " + failure);
        return false;
    }
    _bands = std::make_unique<BandDrawing>(*_surface);
    return true;
}

bool SdlBackend::OpenWindow(const std::string& title) {
    // Touches arrive as touches; SDL's mouse copies of them are ignored, and the mouse must not
    // produce touch copies either, or one press would count twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A small puzzle window shares the desktop; it must not switch the compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ReportDiagnostic(std::string("cannot open a window: SDL: ") + SDL_GetError());
        return false;
    }
    _subsystems.started = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    const SDL_Point size = InitialWindowSize();
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    // An accelerated renderer on OpenGL replaces a window made without OpenGL by a new one
    // (the window would flash at start-up), so the window is made for OpenGL from the start;
    // where there is no OpenGL, a plain window takes the software renderer.
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y, flags | SDL_WINDOW_OPENGL));
    const bool openGlWindow = _window != nullptr;
    if (_window == nullptr) {
        _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.x, size.y, flags));
    }
    if (_window == nullptr) {
        ReportDiagnostic(std::string("cannot open a window: SDL: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window.get(), kLogicalWidth / 4, kLogicalHeight / 4);
    if (!CreateWindowRenderer(openGlWindow)) {
        ReportDiagnostic(std::string("cannot draw in the window: SDL: ") + SDL_GetError());
        return false;
    }
    _displayPeriod = DisplayPeriod(_window.get());
    return true;
}

bool SdlBackend::CreateWindowRenderer(bool openGlWindow) {
    constexpr Uint32 kTargets = SDL_RENDERER_TARGETTEXTURE;
    if (openGlWindow) {
        _renderer.reset(SDL_CreateRenderer(
            _window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | kTargets));
        // A renderer asked for by name (SDL_RENDER_DRIVER) is kept whatever it runs on.
        const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool chosenByHand = chosen != nullptr && *chosen != '\0';
        if (_renderer != nullptr && !chosenByHand && DrawsThroughSoftwareOpenGl(_renderer.get())) {
            _renderer.reset();
            // The software renderer's window surface would otherwise be shown through the
            // same software OpenGL driver.
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        }
    }
    if (_renderer == nullptr)
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE | kTargets));
    if (_renderer == nullptr)
        return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) != 0)
        return false;
    // The software renderer does not wait for the display even when it says it would; its
    // frames are paced by sleeping instead.
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0) {
        SDL_RenderSetVSync(_renderer.get(), 0);
        info.flags &= ~static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC);
    }
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

bool SdlBackend::CreateFrameTarget() {
    _target.reset(SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_TARGET, kLogicalWidth, kLogicalHeight));
    if (_target == nullptr)
        return false;
    SDL_SetTextureScaleMode(_target.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(_target.get(), SDL_BLENDMODE_NONE);
    return true;
}

void SdlBackend::RecoverTextures() {
    _painter->DropTextures();
    // Made again when a screenshot needs it.
    _target.reset();
    _redrawNeeded = true;
}

SdlBackend::~SdlBackend() = default;

Vector2 SdlBackend::ToLogical(float windowX, float windowY) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window.get(), &width, &height);
    return WindowToLogical(FitLetterbox(static_cast<float>(width), static_cast<float>(height)),
                           {windowX, windowY});
}

Platform::Events SdlBackend::PollEvents(PointerState& pointer) {
    Events events;
    if (_window == nullptr)
        return events;
    const bool wasHidden = _hidden;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                RecoverTextures();
                break;
            case SDL_RENDER_TARGETS_RESET:
                _redrawNeeded = true;
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                _hidden = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                _hidden = false;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        _hidden = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        _hidden = false;
                        _redrawNeeded = true;
                        break;
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        _redrawNeeded = true;
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        _displayPeriod = DisplayPeriod(_window.get());
                        _redrawNeeded = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    _router.Down(PointerRouter::Source::Mouse, 0,
                                 ToLogical(static_cast<float>(event.button.x),
                                           static_cast<float>(event.button.y)),
                                 pointer);
                } else {
                    _router.Up(PointerRouter::Source::Mouse, 0,
                               ToLogical(static_cast<float>(event.button.x),
                                         static_cast<float>(event.button.y)),
                               pointer);
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                _router.Motion(PointerRouter::Source::Mouse, 0,
                               ToLogical(static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y)),
                               pointer);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger positions are fractions of the window.
                int width = 0;
                int height = 0;
                SDL_GetWindowSize(_window.get(), &width, &height);
                const Vector2 point = ToLogical(event.tfinger.x * static_cast<float>(width),
                                                event.tfinger.y * static_cast<float>(height));
                const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN) {
                    _router.Down(PointerRouter::Source::Finger, finger, point, pointer);
                } else if (event.type == SDL_FINGERUP) {
                    _router.Up(PointerRouter::Source::Finger, finger, point, pointer);
                } else {
                    _router.Motion(PointerRouter::Source::Finger, finger, point, pointer);
                }
                break;
            }
            default:
                break;
        }
    }
    events.visibilityChanged = _hidden != wasHidden;
    events.hidden = _hidden;
    return events;
}

void SdlBackend::Present(const DrawList& frame) {
    if (_window == nullptr) {
        // Nobody sees a headless frame until a screenshot asks for it, so the frame is kept
        // and drawn then: a headless run pays for drawing only the frames it saves.
        _frameCopy = frame;
        _undrawnFrame = &*_frameCopy;
        return;
    }
    _presentedWithVsync = false;
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(_renderer.get(), &size.x, &size.y);
    // The window keeps showing what it was last given, so an equal frame costs only the
    // comparison; what SDL reports (exposed, resized) or a new pixel size draws it again.
    const bool sameSize = size.x == _shownSize.x && size.y == _shownSize.y;
    if (!_redrawNeeded && sameSize && _shownFrame && *_shownFrame == frame)
        return;
    _frameCopy = frame;
    _shownFrame = &*_frameCopy;
    DrawInWindow(*_shownFrame, size);
    if (!_shown) {
        SDL_ShowWindow(_window.get());
        _shown = true;
    }
}

void SdlBackend::Keep(DrawList&& frame) {
    if (_window != nullptr) {
        Present(frame);
        // An equal frame is not copied by Present, which would leave the window showing the
        // runtime's own list after the runtime has gone: what the window shows is ours from now.
        if (!_frameCopy || _shownFrame != &*_frameCopy) {
            _frameCopy = std::move(frame);
            _shownFrame = &*_frameCopy;
        }
        return;
    }
    // A tall level's list is tens of megabytes: a copy of it at the end of a run would be
    // the run's largest moment.
    _frameCopy = std::move(frame);
    _undrawnFrame = &*_frameCopy;
}

void SdlBackend::Show(const DrawList& frame, bool changed) {
    if (_window == nullptr) {
        if (changed || _undrawnFrame != nullptr)
            _undrawnFrame = &frame;
        return;
    }
    _presentedWithVsync = false;
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(_renderer.get(), &size.x, &size.y);
    const bool sameSize = size.x == _shownSize.x && size.y == _shownSize.y;
    if (!changed && !_redrawNeeded && sameSize && _shownFrame == &frame)
        return;
    _shownFrame = &frame;
    DrawInWindow(frame, size);
    if (!_shown) {
        SDL_ShowWindow(_window.get());
        _shown = true;
    }
}

void SdlBackend::DrawInWindow(const DrawList& frame, SDL_Point outputSize) {
    SDL_Renderer* renderer = _renderer.get();
    SDL_RenderSetClipRect(renderer, nullptr);
    const Letterbox box =
        FitLetterbox(static_cast<float>(outputSize.x), static_cast<float>(outputSize.y));
    // The layout stays centred and whole; the world goes on past it to the window's edges.
    _painter->SetPlacement(box, outputSize);
    _painter->Draw(frame, Painter::Clearing::WholeTarget);
    SDL_RenderPresent(renderer);
    _shownSize = outputSize;
    _redrawNeeded = false;
    _presentedWithVsync = _vsync;
    ++_framesShown;
}

void SdlBackend::DrawPendingFrame() {
    if (_undrawnFrame == nullptr)
        return;
    _bands->Draw(*_undrawnFrame, *_renderer, *_painter);
    SDL_RenderPresent(_renderer.get());
    _undrawnFrame = nullptr;
}

SdlBackend::FrameSurface SdlBackend::ReadLastFrame() {
    if (_window == nullptr) {
        DrawPendingFrame();
        SDL_RenderFlush(_renderer.get());
        // Read where the software renderer drew it: a 2 MB copy would cost as much as drawing
        // the frame.
        return {_surface.get(), nullptr};
    }
    // The window shows the frame at its own size; the screenshot is drawn again at 540x960
    // into a texture of its own, leaving the window as it is.
    if (_target == nullptr && !CreateFrameTarget())
        return {};
    SurfaceHandle frame = NewFrameSurface();
    if (frame == nullptr)
        return {};
    SDL_Renderer* renderer = _renderer.get();
    SDL_SetRenderTarget(renderer, _target.get());
    SDL_RenderSetClipRect(renderer, nullptr);
    _painter->SetPlacement(WholeLogicalScreen());
    _painter->Draw(_shownFrame ? *_shownFrame : DrawList{});
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          frame->pixels, frame->pitch);
    SDL_SetRenderTarget(renderer, nullptr);
    if (read != 0)
        return {};
    SDL_Surface* pixels = frame.get();
    return {pixels, std::move(frame)};
}

ScreenshotResult SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    // A screenshot is a picture file: writing it over a device (/dev/full, /dev/null) or a
    // folder is refused, where the PNG writer would report success or fail obscurely.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return {"not a regular file"};
    const FrameSurface frame = ReadLastFrame();
    if (frame.pixels == nullptr)
        return {std::string("the frame cannot be read back: ") + SDL_GetError()};
    if (IMG_SavePNG(frame.pixels, file.c_str()) != 0)
        return {EscapeForMessage(IMG_GetError(), kLongestReason)};
    return {};
}

void SdlBackend::WaitForEvent() {
    if (_window == nullptr)
        return;
    // Wakes up now and then even without events so that real-time work keeps going.
    constexpr int kLongestWaitMilliseconds = 250;
    SDL_WaitEventTimeout(nullptr, kLongestWaitMilliseconds);
}

void SdlBackend::PaceFrame(double frameStartSeconds, int framesPerSecond) {
    if (_window == nullptr || framesPerSecond <= 0)
        return;
    const double period = _vsync && _displayPeriod > 0 ? _displayPeriod : 1.0 / framesPerSecond;
    const double now = SecondsNow();
    const double next = _pacer.Next(frameStartSeconds, now, period, _presentedWithVsync);
    _presentedWithVsync = false;
    // A timed sleep to the microsecond: SDL_Delay's whole milliseconds ran 60 frames a
    // second at 61.
    if (next > now)
        std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
}

}  // namespace Engine::Sdl
