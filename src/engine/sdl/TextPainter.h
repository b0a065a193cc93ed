#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/drawing/DrawList.h"
#include "engine/input/Letterbox.h"
#include "engine/sdl/FontFile.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/TtfLibrary.h"

namespace Engine::Sdl {

// Draws text commands with the DejaVu faces through SDL_ttf. Letters are set at the size they
// take on the render target, so they stay crisp in a window of any size. Fonts are opened once
// per pixel size, and the rendered words are kept as textures while they are drawn, since a
// label rarely changes. Without a usable font file it says so once on stderr and draws no text.
class TextPainter {
public:
    // Starts SDL_ttf (as `ttf` loaded it ahead, or loaded here when none is given) and checks
    // the font files of `fontDir`; fonts open on first use, from `fontFiles` where those were
    // read already (by path).
    TextPainter(SDL_Renderer& renderer, const std::filesystem::path& fontDir,
                std::map<std::filesystem::path, FontFileBytes> fontFiles = {},
                std::optional<TtfLoad> ttf = std::nullopt);
    ~TextPainter() = default;
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws one Text command: `center` is the anchor, the line box is centred on it vertically
    // and horizontally left, centred or right aligned.
    void Draw(const DrawCommand& command);
    // Sets the letters of a Text command ahead of drawing it, as Draw would (it then finds
    // them kept); touches nothing drawn.
    void Prepare(const DrawCommand& command);
    // Drops the textures that have gone kKeptIdleFrames frames in a row without being drawn:
    // a label that blinks, or text that comes back after a moment, keeps its texture.
    void EndFrame();
    // Forgets every rendered word (the renderer lost its textures).
    void DropTextures();
    // Where the logical screen lies on the render target (see Painter::SetPlacement).
    void SetPlacement(const Letterbox& placement) { _placement = placement; }
    // How many rendered words are kept.
    [[nodiscard]] std::size_t keptTextures() const { return _textures.size(); }

    // A second of frames at 60 per second.
    static constexpr int kKeptIdleFrames = 60;

private:
    struct Texture {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        bool drawnThisFrame = true;
        // Frames ended in a row without the texture being drawn.
        int idleFrames = 0;
    };
    // Closes a font through the library that opened it.
    struct FontCloser {
        decltype(&::TTF_CloseFont) close = nullptr;
        void operator()(TTF_Font* font) const { close(font); }
    };
    using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;
    using FontKey = std::tuple<bool, int>;
    using TextKey = std::tuple<std::string, bool, int, TextAlign>;

    TTF_Font* FontFor(bool bold, int pixelSize);
    // The texture a Text command is drawn with, and the share of its size it is drawn at;
    // null when the command draws nothing.
    const Texture* LettersFor(const DrawCommand& command, float& fit);
    // The whole font file, read once; null when it cannot be read.
    const FontFileBytes* FontBytes(const std::filesystem::path& file);
    const Texture* TextureFor(const std::string& text, bool bold, int pixelSize, TextAlign align);

    SDL_Renderer& _renderer;
    std::filesystem::path _regularFile;
    std::filesystem::path _boldFile;
    // Outlives the session and every font below.
    std::unique_ptr<TtfLibrary> _library;
    // Ends SDL_ttf once the fonts below are closed.
    TtfSession _ttf;
    bool _disabled = false;
    Letterbox _placement = WholeLogicalScreen();
    // Declared before the fonts, which read from them until they close.
    std::map<std::filesystem::path, FontFileBytes> _fontFiles;
    std::map<FontKey, FontHandle> _fonts;
    std::map<TextKey, Texture> _textures;
};

}  // namespace Engine::Sdl
