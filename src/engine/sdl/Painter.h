#pragma once

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "engine/DrawList.h"
#include "engine/sdl/TextPainter.h"

namespace Engine::Sdl {

// Draws a frame's draw list on an SDL renderer whose output is the 540x960 logical screen,
// in order, with alpha blending. Flat shapes go through SDL_RenderGeometry; filled rectangles
// through SDL_RenderFillRect (a gradient one row at a time).
class Painter {
public:
    // Draws on `renderer` (which must outlive the painter) with the fonts of `fontDir`.
    Painter(SDL_Renderer& renderer, const std::filesystem::path& fontDir);

    // Clears the current render target with the frame's clear colour and draws every command.
    void Draw(const DrawList& frame);
    // Forgets cached textures after the renderer lost them.
    void DropTextures() { _text.DropTextures(); }

private:
    void DrawRect(const DrawCommand& command);
    void DrawRoundedRect(const DrawCommand& command);
    void DrawCircle(const DrawCommand& command);
    void DrawPolygon(const DrawCommand& command);
    // Fills the band between two closed paths of equal length, point paired with point.
    void DrawRing(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner,
                  const DrawCommand& command);
    // Fills a convex closed path as a fan from `center`.
    void DrawFan(Vector2 center, const std::vector<Vector2>& path, const DrawCommand& command);
    void DrawPolygonOutline(const DrawCommand& command);
    void Flush();

    void AddVertex(Vector2 position, const DrawCommand& command);
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, const DrawCommand& command);

    SDL_Renderer& _renderer;
    TextPainter _text;
    // Triangles gathered for one command, sent in one SDL_RenderGeometry call.
    std::vector<SDL_Vertex> _vertices;
};

}  // namespace Engine::Sdl
