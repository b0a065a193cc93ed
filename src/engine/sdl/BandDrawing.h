#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/drawing/DrawList.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/SdlHandles.h"

namespace Engine::Sdl {

// Draws a headless frame's shapes in horizontal bands at once, one thread a band, into the one
// 540x960 surface. A frame's world (towers, floors, units, gradients) comes before its first
// letters, and SDL's software filling is most of drawing it; each band has a renderer of its
// own on the same pixels, clipped to its rows, and fills exactly the pixels SDL fills for
// them, so the frame is the one a single renderer draws. Meanwhile the frame's own painter
// sets the letters of the rest (the font engine is the other large part of a frame), and from
// the first Text command on it draws the rest in turn, as it would have all of it.
class BandDrawing {
public:
    // Bands over `surface`, whose pixels outlive this.
    explicit BandDrawing(SDL_Surface& surface);
    ~BandDrawing();
    BandDrawing(const BandDrawing&) = delete;
    BandDrawing& operator=(const BandDrawing&) = delete;

    // Draws `frame` as `painter` (on `renderer`, drawing into the surface) would: the clear and
    // the shapes before the first Text command in bands, the rest with `painter`.
    void Draw(const DrawList& frame, SDL_Renderer& renderer, Painter& painter);

private:
    struct Band {
        // Declared in this order, so that each goes before what it draws on.
        SurfaceHandle view;
        RendererHandle renderer;
        std::unique_ptr<Painter> painter;
        SDL_Rect rows{};
    };
    // The band of rows index of count.
    [[nodiscard]] static SDL_Rect Rows(const SDL_Surface& surface, int index, int count);

    // None where threads are few or a band's renderer could not be made.
    std::vector<Band> _bands;
};

}  // namespace Engine::Sdl
