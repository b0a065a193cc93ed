#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

namespace Engine::Sdl {

// The regular and the bold DejaVu face in a font folder.
[[nodiscard]] std::filesystem::path RegularFontFile(const std::filesystem::path& fontDir);
[[nodiscard]] std::filesystem::path BoldFontFile(const std::filesystem::path& fontDir);

// A whole font file mapped into memory, read-only. The font engine reads only the tables and
// glyphs it draws, so only those pages are ever brought in: reading both faces whole touched
// 1.4 MB, a sixth of all the memory a start touches.
class FontFileBytes {
public:
    FontFileBytes() = default;
    FontFileBytes(void* data, std::size_t size) : _data(data), _size(size) {}
    ~FontFileBytes();
    FontFileBytes(FontFileBytes&& other) noexcept;
    FontFileBytes& operator=(FontFileBytes&& other) noexcept;
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;

    [[nodiscard]] const unsigned char* data() const {
        return static_cast<const unsigned char*>(_data);
    }
    [[nodiscard]] std::size_t size() const { return _size; }

private:
    void* _data = nullptr;
    std::size_t _size = 0;
};

// A whole font file; none when it cannot be read, is empty or is far larger than a font.
[[nodiscard]] std::optional<FontFileBytes> ReadFontFile(const std::filesystem::path& file);

}  // namespace Engine::Sdl
