/*
 * Maps a font file read-only into memory and ties the mapping to one movable owner. ReadFontFile
 * opens and checks the file, maps it and hands the address and size to a FontFileBytes, whose
 * destructor unmaps it.
 */
#include "engine/sdl/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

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

FontFileBytes::~FontFileBytes() {
    if (_data != nullptr)
        ::munmap(_data, _size);
}

// The source is left null and zero, so that a mapping is released by one owner and not twice.
FontFileBytes::FontFileBytes(FontFileBytes&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

FontFileBytes& FontFileBytes::operator=(FontFileBytes&& other) noexcept {
    // Without this test a self-move would unmap its own pages.
    if (this != &other) {
        if (_data != nullptr)
            ::munmap(_data, _size);
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

std::optional<FontFileBytes> ReadFontFile(const std::filesystem::path& file) {
    // Opened without blocking, so that a FIFO in the font's place cannot hang the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    void* data = MAP_FAILED;
    std::size_t size = 0;
    // Checked on the open descriptor, so the answers belong to the very file that gets mapped. An
    // empty file is turned away here, as mmap refuses a length of 0.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<std::uintmax_t>(status.st_size) <= kLargestFontFileBytes) {
        size = static_cast<std::size_t>(status.st_size);
        // A mapping outlives its descriptor, which is therefore closed either way.
        data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (data == MAP_FAILED)
        return std::nullopt;
    return FontFileBytes(data, size);
}

}  // namespace Engine::Sdl
