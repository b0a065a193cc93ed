#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace Engine::Sdl {

// The regular and the bold DejaVu face in a font folder.
[[nodiscard]] std::filesystem::path RegularFontFile(const std::filesystem::path& fontDir);
[[nodiscard]] std::filesystem::path BoldFontFile(const std::filesystem::path& fontDir);

// A whole font file; none when it cannot be read, is empty or is far larger than a font.
[[nodiscard]] std::optional<std::vector<unsigned char>> ReadFontFile(
    const std::filesystem::path& file);

}  // namespace Engine::Sdl
