#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine::Sdl {

// A run of pixels on one row of the render target: columns left to right - 1 of row y.
struct PixelSpan {
    int y = 0;
    int left = 0;
    int right = 0;

    friend bool operator==(const PixelSpan&, const PixelSpan&) = default;
};

// Whether a corner can be cut to whole pixels here: a finite point within 2^24 pixels of the
// origin, where whole pixels are exact in a float and the arithmetic cannot overflow.
[[nodiscard]] bool SpansCanHold(Vector2 point);

// The pixels SDL's software renderer fills for a shape's triangles (render target pixels), as
// rows of spans. SDL cuts each corner to whole pixels (towards zero) and fills the pixels whose
// centres lie inside, and of centres on an edge those on a left or top edge only, so the
// triangles of one shape never share a pixel. Filling these spans draws what SDL's triangle
// filler draws without testing every pixel of each triangle's bounding box.
class TriangleSpans {
public:
    // Starts a shape drawn on rows top to bottom - 1 only.
    void Begin(int top, int bottom);
    // Adds the pixels of triangle abc (its corners held by SpansCanHold); a flat one has none.
    void Add(Vector2 a, Vector2 b, Vector2 c);
    // The shape's spans so far; a span that touches the last one added on its row joins it.
    [[nodiscard]] const std::vector<PixelSpan>& spans() const { return _spans; }

private:
    void AddSpan(int y, int left, int right);

    int _top = 0;
    int _bottom = 0;
    std::vector<PixelSpan> _spans;
    // For each row from _top, the index in _spans of its last span, or -1.
    std::vector<int> _lastOnRow;
};

}  // namespace Engine::Sdl
