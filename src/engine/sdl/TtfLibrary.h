#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "engine/SharedLibrary.h"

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

// What loading SDL_ttf ahead gave: the library, or why there is none.
struct TtfLoad {
    std::unique_ptr<TtfLibrary> library;
    std::string why;
};

// Loads SDL_ttf, on any thread.
[[nodiscard]] TtfLoad LoadTtf();

}  // namespace Engine::Sdl
