#include "engine/sdl/HeadlessStart.h"

#include <future>
#include <system_error>

#include "engine/sdl/FontFile.h"
#include "engine/sdl/ScreenSurface.h"

namespace Engine::Sdl {

HeadlessStart StartHeadless(const std::filesystem::path& fontDir) {
    HeadlessStart start;
    // Loading SDL_ttf (about as long as the surface and the fonts together) goes on a thread
    // of its own meanwhile, so that all three are ready before the content check ends.
    std::future<TtfLoad> ttf;
    try {
        ttf = std::async(std::launch::async, [] {
            TtfLoad load = LoadAndStartTtf();
            // SDL keeps an error buffer for each thread that sets an error; this one ends here.
            SDL_TLSCleanup();
            return load;
        });
    } catch (const std::system_error&) {
        // No thread to be had: it loads here, after the rest.
    }
    start.surface = NewFrameSurface();
    if (start.surface != nullptr)
        start.renderer.reset(SDL_CreateSoftwareRenderer(start.surface.get()));
    if (start.renderer == nullptr)
        start.failure = SDL_GetError();
    for (const std::filesystem::path& file : {RegularFontFile(fontDir), BoldFontFile(fontDir)}) {
        if (auto bytes = ReadFontFile(file))
            start.fontFiles.emplace(file, std::move(*bytes));
    }
    start.ttf = ttf.valid() ? ttf.get() : LoadAndStartTtf();
    return start;
}

}  // namespace Engine::Sdl
