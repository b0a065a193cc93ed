#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/SharedLibrary.h"

namespace Engine::Sdl {

// The SDL_ttf entry points the game sets letters with, by their SDL_ttf names.
struct TtfFunctions {
    decltype(&::TTF_Init) TTF_Init = nullptr;
    decltype(&::TTF_Quit) TTF_Quit = nullptr;
    decltype(&::TTF_OpenFontRW) TTF_OpenFontRW = nullptr;
    decltype(&::TTF_CloseFont) TTF_CloseFont = nullptr;
    decltype(&::TTF_SetFontWrappedAlign) TTF_SetFontWrappedAlign = nullptr;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) TTF_RenderUTF8_Blended_Wrapped = nullptr;
};

// SDL_ttf, loaded by the game rather than linked. With the font engine, the text shaper and
// the libraries they bring, loading it took about 2 ms of every start before main; a headless
// start now loads it on the thread that makes the screen ahead, while the content is checked.
class TtfLibrary {
public:
    // The library with every entry point found; none, with `why` set, when it cannot be
    // loaded or lacks one of them.
    [[nodiscard]] static std::unique_ptr<TtfLibrary> Load(std::string& why);
    // `file` names the shared library to load instead of the system's SDL_ttf.
    [[nodiscard]] static std::unique_ptr<TtfLibrary> Load(const std::string& file,
                                                          std::string& why);
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

    [[nodiscard]] const TtfFunctions& functions() const { return _functions; }

private:
    TtfLibrary() = default;
    std::unique_ptr<SharedLibrary> _library;
    TtfFunctions _functions;
};

// SDL_ttf started: ended (TTF_Quit) when this goes. Empty when it did not start.
class TtfSession {
public:
    TtfSession() = default;
    explicit TtfSession(decltype(&::TTF_Quit) quit) : _quit(quit) {}
    ~TtfSession() { End(); }
    TtfSession(TtfSession&& other) noexcept : _quit(std::exchange(other._quit, nullptr)) {}
    TtfSession& operator=(TtfSession&& other) noexcept {
        if (this != &other) {
            End();
            _quit = std::exchange(other._quit, nullptr);
        }
        return *this;
    }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;

    [[nodiscard]] bool started() const { return _quit != nullptr; }

private:
    void End() {
        if (_quit != nullptr)
            _quit();
        _quit = nullptr;
    }
    decltype(&::TTF_Quit) _quit = nullptr;
};

// What loading (and starting) SDL_ttf gave: the library and its session, or why there is
// none.
struct TtfLoad {
    // Declared before the session, so it goes after it.
    std::unique_ptr<TtfLibrary> library;
    // Why there is no library, or why it did not start.
    std::string why;
    // Whether starting it was tried already.
    bool startTried = false;
    TtfSession session;
};

// Loads SDL_ttf, on any thread.
[[nodiscard]] TtfLoad LoadTtf();
// Starts a loaded SDL_ttf (the font engine) unless that was tried already; a failure is kept
// in `why`, in SDL's words.
void StartTtf(TtfLoad& load);
// Both, on any thread: the font engine's start then costs the thread that draws nothing.
[[nodiscard]] TtfLoad LoadAndStartTtf();

}  // namespace Engine::Sdl
