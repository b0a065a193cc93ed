#include "engine/sdl/HeadlessStart.h"

#include <future>

#include "engine/sdl/FontFile.h"
#include "engine/sdl/ScreenSurface.h"
#include "engine/sdl/SdlThread.h"

namespace Engine::Sdl {

HeadlessStart StartHeadless(const std::filesystem::path& fontDir) {
    HeadlessStart start;
    // Loading SDL_ttf (about as long as the surface and the fonts together) goes on a thread
    // of its own meanwhile, so that all three are ready before the content check ends.
    std::future<TtfLoad> ttf = RunOnSdlThread(LoadAndStartTtf);
    start.surface = NewFrameSurface();
    if (start.surface != nullptr)
        start.renderer.reset(SDL_CreateSoftwareRenderer(start.surface.get()));
    if (start.renderer == nullptr)
        start.failure = SDL_GetError();
    for (const std::filesystem::path& file : {RegularFontFile(fontDir), BoldFontFile(fontDir)}) {
        if (auto bytes = ReadFontFile(file))
            start.fontFiles.emplace(file, std::move(*bytes));
    }
    // Without a thread of its own it loads here, after the rest.
    start.ttf = ttf.valid() ? ttf.get() : LoadAndStartTtf();
    return start;
}

}  // namespace Engine::Sdl
