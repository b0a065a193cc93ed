#include "main/Folders.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "engine/sdl/SdlPlatform.h"

namespace Game {

std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executable,
                                                     const std::filesystem::path& buildTimeFolder) {
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        auto folder = executable.parent_path();
        candidates.push_back((folder / ".." / ".." / ".." / "content").lexically_normal());
        candidates.push_back(
            (folder / ".." / "share" / "stacksiege" / "content").lexically_normal());
    }
    if (!buildTimeFolder.empty())
        candidates.push_back(buildTimeFolder);
    return candidates;
}

namespace {

std::filesystem::path ThisExecutable() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        executable.clear();
    return executable;
}

}  // namespace

std::optional<std::filesystem::path> FindShippedContent() {
    std::error_code error;
    for (const auto& candidate : ContentCandidates(ThisExecutable(), STACKSIEGE_CONTENT_DIR)) {
        if (std::filesystem::is_regular_file(candidate / "content.json", error))
            return candidate;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> FontCandidates(const std::filesystem::path& executable,
                                                  const std::filesystem::path& configuredFolder) {
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        auto folder = executable.parent_path();
        candidates.push_back((folder / "fonts").lexically_normal());
        candidates.push_back((folder / ".." / "share" / "stacksiege" / "fonts").lexically_normal());
    }
    if (!configuredFolder.empty())
        candidates.push_back(configuredFolder);
    return candidates;
}

std::filesystem::path FindFonts() {
    const std::filesystem::path configured = Engine::Sdl::ConfiguredFontDir();
    std::error_code error;
    for (const auto& candidate : FontCandidates(ThisExecutable(), configured)) {
        if (std::filesystem::is_regular_file(candidate / "DejaVuSans.ttf", error))
            return candidate;
    }
    return configured;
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
