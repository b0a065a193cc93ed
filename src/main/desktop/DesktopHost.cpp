#include "main/desktop/DesktopHost.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/sdl/SdlPlatform.h"
#include "main/Folders.h"

namespace Game {

ProgramHost DesktopHost() {
    return {.createPlatform = [](bool headless) -> std::unique_ptr<Engine::Platform> {
                return Engine::Sdl::CreatePlatform(
                    {.headless = headless, .fontDir = FindFonts(Engine::Sdl::ConfiguredFontDir())});
            },
            .displayAvailable = [] { return Engine::Sdl::DisplayAvailable(); },
            .userDataFolder = [](std::string& why) { return UserDataFolder(why); }};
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
