/*
 * Finds the content and font folders by building an ordered list of candidates, then taking the
 * first that holds a known marker file. The list builders work on path text alone; the disk is
 * read only when the executable is located and the candidates are probed. Nothing is cached, so
 * each lookup repeats both steps.
 */
#include "main/Folders.h"

#include <cstdlib>
#include <system_error>

namespace Game {

std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executable,
                                                     const std::filesystem::path& buildTimeFolder) {
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        auto folder = executable.parent_path();
        // For /b/build/rel/bin/game the folder is /b/build/rel/bin, and three steps up give
        // /b/content.
        candidates.push_back((folder / ".." / ".." / ".." / "content").lexically_normal());
        candidates.push_back(
            (folder / ".." / "share" / "stacksiege" / "content").lexically_normal());
    }
    // An empty path must stay out: joined with the marker's name it would be looked up in the
    // working directory.
    if (!buildTimeFolder.empty())
        candidates.push_back(buildTimeFolder);
    return candidates;
}

namespace {

std::filesystem::path ThisExecutable() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty result drops the places beside the executable, leaving just the configured folder.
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

std::filesystem::path FindFonts(const std::filesystem::path& configuredFolder) {
    std::error_code error;
    for (const auto& candidate : FontCandidates(ThisExecutable(), configuredFolder)) {
        if (std::filesystem::is_regular_file(candidate / "DejaVuSans.ttf", error))
            return candidate;
    }
    return configuredFolder;
}

}  // namespace Game
