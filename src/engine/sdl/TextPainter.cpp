/*
 * Turns text commands into tinted textures copied to the renderer. Draw and Prepare both go
 * through LettersFor, which picks a pixel size and asks TextureFor for the rendered words; on a
 * miss that asks FontFor for an open font, which in turn reads the file through FontBytes. Each of
 * these steps keeps its result in a map, so a repeated label costs one lookup and one copy.
 * EndFrame must follow the drawing of each frame, since it ages the kept textures. Once _disabled
 * is set, every later command draws nothing.
 */
#include "engine/sdl/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/sdl/FontFile.h"

namespace Engine::Sdl {

namespace {

// Labels larger than this are clamped; nothing in a 960-pixel-high layout needs more.
constexpr int kLargestPixelSize = 400;

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// The error code overload makes a missing folder or a denied path read as false instead of
// throwing out of the constructor.
bool IsReadableFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer& renderer, const std::filesystem::path& fontDir,
                         std::map<std::filesystem::path, FontFileBytes> fontFiles,
                         std::optional<TtfLoad> ttf)
    : _renderer(renderer),
      _regularFile(RegularFontFile(fontDir)),
      _boldFile(BoldFontFile(fontDir)),
      _fontFiles(std::move(fontFiles)) {
    if (!ttf)
        ttf = LoadTtf();
    StartTtf(*ttf);
    // On this path _library stays null, and _disabled is what keeps LettersFor from reaching
    // FontFor, which dereferences it.
    if (!ttf->session.started()) {
        ReportDiagnostic("no text is drawn: SDL_ttf failed to start: " + ttf->why);
        _disabled = true;
        return;
    }
    _library = std::move(ttf->library);
    _ttf = std::move(ttf->session);
    // Faces read into memory already were found; only the others are looked for.
    const auto readable = [this](const std::filesystem::path& file) {
        return _fontFiles.count(file) != 0 || IsReadableFile(file);
    };
    if (!readable(_regularFile)) {
        ReportDiagnostic("no text is drawn: missing font file " + _regularFile.string());
        _disabled = true;
    } else if (!readable(_boldFile)) {
        ReportDiagnostic("bold text is drawn in the regular face: missing font file " +
                         _boldFile.string());
        // Both faces now share one path, so FontBytes holds a single copy of the file, though
        // FontFor still opens a font for each weight and size.
        _boldFile = _regularFile;
    }
}

// The pointer stays good as other files are added, because map entries do not move. A failed read
// is not stored.
const FontFileBytes* TextPainter::FontBytes(const std::filesystem::path& file) {
    if (auto found = _fontFiles.find(file); found != _fontFiles.end())
        return &found->second;
    auto bytes = ReadFontFile(file);
    if (!bytes)
        return nullptr;
    return &_fontFiles.emplace(file, std::move(*bytes)).first->second;
}

TTF_Font* TextPainter::FontFor(bool bold, int pixelSize) {
    const FontKey key{bold, pixelSize};
    if (auto found = _fonts.find(key); found != _fonts.end())
        return found->second.get();
    const std::filesystem::path& file = bold ? _boldFile : _regularFile;
    // Every size of a face opens from one copy of its file in memory: the font engine reads
    // a face in many small pieces, which from the file would be a system call each.
    const FontFileBytes* bytes = FontBytes(file);
    const TtfFunctions& ttf = _library->functions();
    FontHandle font(nullptr, FontCloser{ttf.TTF_CloseFont});
    if (bytes != nullptr) {
        // SDL_RWFromConstMem does not copy the bytes, so they must outlive the font. The 1 hands
        // the stream to SDL_ttf, which closes it even when opening fails.
        font.reset(ttf.TTF_OpenFontRW(
            SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize));
    } else {
        // TTF_GetError reads SDL's own error text, so this is the reason reported below.
        SDL_SetError("cannot read the file");
    }
    if (font == nullptr) {
        ReportDiagnostic("no text is drawn: cannot open font " + file.string() + ": " +
                         TTF_GetError());
        _disabled = true;
        return nullptr;
    }
    return _fonts.emplace(key, std::move(font)).first->second.get();
}

const TextPainter::Texture* TextPainter::TextureFor(const std::string& text, bool bold,
                                                    int pixelSize, TextAlign align) {
    // Colour is left out of the key, so the same word in two colours shares one texture.
    const TextKey key{text, bold, pixelSize, align};
    if (auto found = _textures.find(key); found != _textures.end()) {
        found->second.drawnThisFrame = true;
        return &found->second;
    }
    TTF_Font* font = FontFor(bold, pixelSize);
    if (font == nullptr)
        return nullptr;
    const TtfFunctions& ttf = _library->functions();
    // Alignment is a setting of the font, which texts of other alignments share, so it is set
    // before each rendering.
    ttf.TTF_SetFontWrappedAlign(font, WrappedAlign(align));
    // White letters, tinted per command with the texture's colour and alpha modulation; a
    // wrap length of 0 breaks lines only at newlines.
    const SurfaceHandle surface(
        ttf.TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    if (surface == nullptr)
        return nullptr;
    Texture entry{TextureHandle(SDL_CreateTextureFromSurface(&_renderer, surface.get())),
                  surface->w, surface->h, true, 0};
    if (entry.texture == nullptr)
        return nullptr;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    return &_textures.emplace(key, std::move(entry)).first->second;
}

const TextPainter::Texture* TextPainter::LettersFor(const DrawCommand& command, float& fit) {
    fit = 1;
    if (_disabled || command.text.empty() || command.color.a == 0)
        return nullptr;
    // Under half a pixel (or not a number) rounds to no letters at all.
    if (!(command.fontSize >= 0.5f))
        return nullptr;
    // The letters are set at the size they take on the target.
    const float scale = LetterboxScale(_placement);
    // The clamp comes before the scale: size 1000 at scale 2 gives 800, not 400. At the small end,
    // size 1 at scale 0.3 rounds to 0 and is raised to 1.
    const int pixelSize = std::max(
        1, static_cast<int>(std::lround(
               std::min(command.fontSize, static_cast<float>(kLargestPixelSize)) * scale)));
    const Texture* entry = TextureFor(command.text, command.bold, pixelSize, command.align);
    if (entry == nullptr)
        return nullptr;
    const float maxWidth = command.maxWidth * scale;
    // A limit of zero or less means no limit. For example, 30-pixel letters 200 wide with 150
    // allowed are set again at 22 (22.5 cut down); if they still come out 152 wide, fit is about
    // 0.987. The wide texture is looked up each time for its width, so it stays kept beside the
    // smaller one.
    if (command.maxWidth > 0 && static_cast<float>(entry->width) > maxWidth) {
        // A line too wide for its badge is set again in a smaller size, which keeps the
        // letters crisp; what rounding leaves over is scaled down.
        const auto smaller = static_cast<int>(static_cast<float>(pixelSize) * maxWidth /
                                              static_cast<float>(entry->width));
        // A size cut down to 0 cannot be set, so the first texture stays and fit does all the
        // shrinking.
        if (smaller >= 1) {
            if (const Texture* refit =
                    TextureFor(command.text, command.bold, smaller, command.align)) {
                entry = refit;
            }
        }
        if (static_cast<float>(entry->width) > maxWidth)
            fit = maxWidth / static_cast<float>(entry->width);
    }
    return entry;
}

void TextPainter::Prepare(const DrawCommand& command) {
    float fit = 1;
    (void)LettersFor(command, fit);
}

void TextPainter::Draw(const DrawCommand& command) {
    float fit = 1;
    const Texture* entry = LettersFor(command, fit);
    if (entry == nullptr)
        return;
    const auto width = static_cast<float>(entry->width) * fit;
    const auto height = static_cast<float>(entry->height) * fit;
    // Only the anchor is converted; width and height are already in target pixels.
    const Vector2 anchor = LogicalToWindow(_placement, command.center);
    // With the anchor at 100 and a width of 40, the left edge is 80 centred, 100 left aligned and
    // 60 right aligned.
    float left = anchor.x - width / 2;
    if (command.align == TextAlign::Left)
        left = anchor.x;
    if (command.align == TextAlign::Right)
        left = anchor.x - width;
    const SDL_FRect target{left, anchor.y - height / 2, width, height};
    SDL_Texture* texture = entry->texture.get();
    // Both modulations stay on the texture after the copy, so each command sets them anew.
    SDL_SetTextureColorMod(texture, command.color.r, command.color.g, command.color.b);
    SDL_SetTextureAlphaMod(texture, command.color.a);
    SDL_RenderCopyF(&_renderer, texture, nullptr, &target);
}

// Fonts and file bytes stay, so words are rendered again without reopening a face.
void TextPainter::DropTextures() {
    _textures.clear();
}

void TextPainter::EndFrame() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        Texture& texture = it->second;
        if (texture.drawnThisFrame) {
            texture.drawnThisFrame = false;
            texture.idleFrames = 0;
        } else if (++texture.idleFrames >= kKeptIdleFrames) {
            // Erasing returns the next entry, so the increment below must be skipped. A texture
            // last drawn in frame 10 goes at the end of frame 70.
            it = _textures.erase(it);
            continue;
        }
        ++it;
    }
}

}  // namespace Engine::Sdl
