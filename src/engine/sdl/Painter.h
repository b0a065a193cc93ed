#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "engine/drawing/Bleed.h"
#include "engine/drawing/DrawList.h"
#include "engine/input/Letterbox.h"
#include "engine/sdl/TextPainter.h"
#include "engine/sdl/TriangleSpans.h"

namespace Engine::Sdl {

// Draws a frame's draw list on an SDL renderer, in order, with alpha blending. The logical
// 540x960 screen goes where the placement puts it on the render target: the whole of a
// 540x960 target offscreen, the letterbox at the window's own pixel size in a window, so
// shapes and letters are drawn at the size they are seen. Flat shapes go through
// SDL_RenderGeometry; filled rectangles through SDL_RenderFillRect (a gradient one output row
// at a time).
class Painter {
public:
    // Draws on `renderer` (which must outlive the painter) with the fonts of `fontDir`, those
    // of `fontFiles` already read (by path), through SDL_ttf as `ttf` loaded it ahead (when
    // none is given, it is loaded here).
    Painter(SDL_Renderer& renderer, const std::filesystem::path& fontDir,
            std::map<std::filesystem::path, FontFileBytes> fontFiles = {},
            std::optional<TtfLoad> ttf = std::nullopt);
    // Draws shapes only, on `renderer`: Text commands are not for it.
    explicit Painter(SDL_Renderer& renderer);

    // Where the frame's clear colour goes: the whole render target, or only the logical
    // screen (a window's letterbox bars stay as they are).
    enum class Clearing { WholeTarget, LogicalScreen };
    // Clears with the frame's clear colour and draws every command.
    void Draw(const DrawList& frame, Clearing clearing = Clearing::WholeTarget);
    // The parts of Draw, for a frame drawn in parts: the clear, the commands of [begin, end),
    // and the end of the frame (text no longer drawn lets go of its letters).
    void Clear(const DrawList& frame, Clearing clearing);
    void DrawCommands(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end);
    void EndFrame();
    // Sets the letters of the Text commands of [begin, end) ahead of drawing them, drawing
    // nothing.
    void PrepareText(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end);
    // Draws only on target rows [top, bottom) from now on (the renderer's clip must keep the
    // others); every row until set.
    void SetRows(int top, int bottom);
    // Where the logical screen lies on the render target, in its pixels; the whole logical
    // screen at the origin until set. Shapes are drawn on the placement's rows only, or, when
    // the target's size is given (a window), the world is drawn on to its every edge.
    void SetPlacement(const Letterbox& placement, SDL_Point target = {0, 0});
    // Forgets cached textures after the renderer lost them.
    void DropTextures() {
        if (_text)
            _text->DropTextures();
    }

private:
    void DrawRect(const DrawCommand& command);
    void DrawRoundedRect(const DrawCommand& command);
    void DrawCircle(const DrawCommand& command);
    void DrawPolygon(const DrawCommand& command);
    // Fills the band between two closed paths of equal length, point paired with point.
    void DrawRing(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner,
                  const DrawCommand& command);
    // Fills a convex closed path.
    void DrawConvex(const std::vector<Vector2>& path, const DrawCommand& command);
    void DrawPolygonOutline(const DrawCommand& command);
    // Draws the triangles gathered for one command, and forgets them.
    void Flush();
    // Fills opaque triangles of one colour as rows of pixels: the pixels, in the colour, that
    // SDL's triangle filler gives them, without its test of every pixel in each triangle's
    // bounding box. False, having drawn nothing, for triangles of several colours (SDL blends
    // their corners' colours pixel by pixel) or with corners too far out for whole pixels.
    bool FillOneColour();

    // A logical point on the render target.
    [[nodiscard]] Vector2 ToOutput(Vector2 logical) const;
    void AddVertex(Vector2 position, const DrawCommand& command);
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, const DrawCommand& command);

    // The first and past the last target row drawn on.
    [[nodiscard]] int FirstRow() const;
    [[nodiscard]] int EndRow() const;

    SDL_Renderer& _renderer;
    // Whether SDL fills triangles in software, the filler whose pixels FillOneColour gives.
    bool _fillsInSoftware = false;
    // None for a painter of shapes only.
    std::optional<TextPainter> _text;
    int _rowsTop = std::numeric_limits<int>::min();
    int _rowsBottom = std::numeric_limits<int>::max();
    Letterbox _placement = WholeLogicalScreen();
    // The target's height when the world is drawn past the placement; 0 when it is not.
    int _targetHeight = 0;
    // What the target shows of the logical plane, when the world is drawn past the placement.
    std::optional<VisibleArea> _toEdges;
    // Output pixels per logical pixel.
    float _scale = 1;
    // Triangles gathered for one command, sent in one SDL_RenderGeometry call.
    std::vector<SDL_Vertex> _vertices;
    // Kept between commands, so that filling allocates nothing once they have grown.
    TriangleSpans _spans;
    std::vector<SDL_Rect> _rects;
};

}  // namespace Engine::Sdl
