#include "main/desktop/DesktopHost.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>

#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlThread.h"
#include "main/Folders.h"

namespace Game {

ProgramHost DesktopHost() {
    // What startHeadlessPlatform begins and createPlatform finishes.
    auto ahead = std::make_shared<std::future<Engine::Sdl::HeadlessStart>>();
    // Looked for once, for both the start ahead and the platform.
    const std::filesystem::path fontDir = FindFonts(Engine::Sdl::ConfiguredFontDir());
    return {.createPlatform = [ahead, fontDir](bool headless) -> std::unique_ptr<Engine::Platform> {
                const Engine::Sdl::PlatformOptions options{.headless = headless,
                                                           .fontDir = fontDir};
                if (headless && ahead->valid())
                    return Engine::Sdl::CreatePlatform(options, ahead->get());
                return Engine::Sdl::CreatePlatform(options);
            },
            .startHeadlessPlatform =
                [ahead, fontDir] {
                    // Without a thread the future stays empty, and the platform is made when
                    // it is needed.
                    *ahead = Engine::Sdl::RunOnSdlThread(
                        [fontDir] { return Engine::Sdl::StartHeadless(fontDir); });
                },
            .displayAvailable = [] { return Engine::Sdl::DisplayAvailable(); },
            .userDataFolder = [](std::string& why) { return UserDataFolder(why); },
            .runEndsProcess = true,
            .hasThreads = true,
            // The data folder is the only copy of the saved settings.
            .followSaves = {}};
}

std::optional<std::filesystem::path> UserDataFolder(std::string& error) {
    // An empty XDG_DATA_HOME means "unset" (the XDG rule), but SDL would take it as the root
    // folder and put the data in /stacksiege.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && !*xdg && home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "stacksiege";
    }
    char* path = SDL_GetPrefPath("", "stacksiege");
    if (!path) {
        error = SDL_GetError();
        return std::nullopt;
    }
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace Game
