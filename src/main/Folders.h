#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Game {

// The places the shipped content may be, in the order they are tried, for an executable at
// `executable`: ../../../content (a build tree: build/<config>/bin), then
// ../share/stacksiege/content (an installation), then the folder fixed at build time. The
// working directory is never one of them.
[[nodiscard]] std::vector<std::filesystem::path> ContentCandidates(
    const std::filesystem::path& executable, const std::filesystem::path& buildTimeFolder);

// The first candidate that holds a content.json, or empty.
[[nodiscard]] std::optional<std::filesystem::path> FindShippedContent();

// The places the game's fonts may be, in the order they are tried, for an executable at
// `executable`: fonts/ beside it, then ../share/stacksiege/fonts (an installation that ships
// its fonts), then `configuredFolder` (the font folder set at build time).
[[nodiscard]] std::vector<std::filesystem::path> FontCandidates(
    const std::filesystem::path& executable, const std::filesystem::path& configuredFolder);

// The first candidate that holds DejaVuSans.ttf; the configured folder when none does, so
// that the drawing reports the missing file by its expected path.
[[nodiscard]] std::filesystem::path FindFonts(const std::filesystem::path& configuredFolder);

}  // namespace Game
