#include "engine/sdl/HeadlessStart.h"

#include "engine/sdl/FontFile.h"
#include "engine/sdl/ScreenSurface.h"

namespace Engine::Sdl {

HeadlessStart StartHeadless(const std::filesystem::path& fontDir) {
    HeadlessStart start;
    start.surface = NewFrameSurface();
    if (start.surface != nullptr)
        start.renderer.reset(SDL_CreateSoftwareRenderer(start.surface.get()));
    if (start.renderer == nullptr)
        start.failure = SDL_GetError();
    start.ttf = LoadTtf();
    for (const std::filesystem::path& file : {RegularFontFile(fontDir), BoldFontFile(fontDir)}) {
        if (auto bytes = ReadFontFile(file))
            start.fontFiles.emplace(file, std::move(*bytes));
    }
    return start;
}

}  // namespace Engine::Sdl
