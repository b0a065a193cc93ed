#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/DrawList.h"
#include "engine/sdl/SdlHandles.h"

namespace Engine::Sdl {

// Draws text commands with the DejaVu faces through SDL_ttf. Fonts are opened once per pixel
// size, and the rendered words are kept as textures while they are drawn every frame, since a
// label rarely changes. Without a usable font file it says so once on stderr and draws no text.
class TextPainter {
public:
    // Starts SDL_ttf and checks the font files of `fontDir`; fonts open on first use.
    TextPainter(SDL_Renderer& renderer, const std::filesystem::path& fontDir);
    ~TextPainter() = default;
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws one Text command: `center` is the anchor, the line box is centred on it vertically
    // and horizontally left, centred or right aligned.
    void Draw(const DrawCommand& command);
    // Drops textures that were not drawn in the frame that just ended.
    void EndFrame();
    // Forgets every rendered word (the renderer lost its textures).
    void DropTextures();

private:
    struct Texture {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        bool usedThisFrame = true;
    };
    using FontKey = std::tuple<bool, int>;
    using TextKey = std::tuple<std::string, bool, int, TextAlign>;

    TTF_Font* FontFor(bool bold, int pixelSize);
    const Texture* TextureFor(const std::string& text, bool bold, int pixelSize, TextAlign align);

    // Ends SDL_ttf once the fonts below are closed.
    struct TtfSession {
        TtfSession() = default;
        TtfSession(const TtfSession&) = delete;
        TtfSession& operator=(const TtfSession&) = delete;
        ~TtfSession() {
            if (started)
                TTF_Quit();
        }
        bool started = false;
    };

    SDL_Renderer& _renderer;
    std::filesystem::path _regularFile;
    std::filesystem::path _boldFile;
    TtfSession _ttf;
    bool _disabled = false;
    std::map<FontKey, FontHandle> _fonts;
    std::map<TextKey, Texture> _textures;
};

}  // namespace Engine::Sdl
