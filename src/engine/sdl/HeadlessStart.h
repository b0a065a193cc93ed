#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/sdl/FontFile.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/TtfLibrary.h"

namespace Engine::Sdl {

// What a headless platform needs that depends on nothing the game loads: the 540x960 surface
// and the software renderer that draws into it, SDL_ttf, and the font files read into memory.
// Clearing a 2 MB surface, and reading the fonts, take as long as a good part of the content check,
// so they can be made on another thread meanwhile: SDL's software renderer is tied to no thread.
// Making it reports nothing; a platform made from it reports any failure as if it had made it.
struct HeadlessStart {
    // Declared before the renderer that draws into it, so it goes after it.
    SurfaceHandle surface;
    RendererHandle renderer;
    // SDL's reason when the surface or the renderer could not be made.
    std::string failure;
    // The font files that could be read, by path.
    std::map<std::filesystem::path, FontFileBytes> fontFiles;
    // SDL_ttf, loaded for the letters.
    TtfLoad ttf;
};

// Makes the surface and renderer, loads SDL_ttf and reads the fonts of `fontDir`, on any
// thread.
[[nodiscard]] HeadlessStart StartHeadless(const std::filesystem::path& fontDir);

}  // namespace Engine::Sdl
