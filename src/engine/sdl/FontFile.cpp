/*
 * Names the two font files inside a given directory and loads a font file whole into memory,
 * reporting failure as an empty optional rather than a partial buffer.
 */
#include "engine/sdl/FontFile.h"

#include <cstdint>
#include <fstream>
#include <system_error>

namespace Engine::Sdl {

namespace {

// A font file is a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kLargestFontFileBytes = std::uintmax_t{64} * 1024 * 1024;

}  // namespace

std::filesystem::path RegularFontFile(const std::filesystem::path& fontDir) {
    return fontDir / "DejaVuSans.ttf";
}

std::filesystem::path BoldFontFile(const std::filesystem::path& fontDir) {
    return fontDir / "DejaVuSans-Bold.ttf";
}

std::optional<std::vector<unsigned char>> ReadFontFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a missing file through `error` instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Checked before allocating, so an oversized file never costs its memory.
    if (error || size == 0 || size > kLargestFontFileBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A read that ends short of `size` also fails the stream.
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Engine::Sdl
