/*
 * Tells whether a window is possible and builds the backend, passing on whatever a headless start
 * made ahead. The environment is checked first, so a session without a display is turned down
 * before SDL's video is started.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>
#include <utility>

#include "engine/sdl/SdlBackend.h"

namespace Engine::Sdl {

namespace {

// A variable set to an empty string counts as unset.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::filesystem::path ConfiguredFontDir() {
    return STACKSIEGE_FONT_DIR;
}

bool DisplayAvailable() {
#if defined(__linux__)
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return false;
#endif
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver != nullptr) {
        if (SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0) {
            return false;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const bool hasDisplay = SDL_GetNumVideoDisplays() > 0;
    // SDL counts subsystem starts, so this undoes only the start made above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return hasDisplay;
}

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options) {
    return SdlBackend::Create(options);
}

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options, HeadlessStart started) {
    return SdlBackend::Create(options, std::move(started));
}

}  // namespace Engine::Sdl
