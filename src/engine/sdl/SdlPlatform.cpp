#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/sdl/SdlBackend.h"

namespace Engine::Sdl {

namespace {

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
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return hasDisplay;
}

std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options) {
    return SdlBackend::Create(options);
}

void PaceFrame(double frameStartSeconds, int framesPerSecond) {
    if (framesPerSecond <= 0)
        return;
    const double left = 1.0 / framesPerSecond - (SecondsNow() - frameStartSeconds);
    if (left > 0)
        SDL_Delay(static_cast<Uint32>(left * 1000));
}

double SecondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace Engine::Sdl
