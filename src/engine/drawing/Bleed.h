#pragma once

#include "engine/drawing/DrawList.h"
#include "engine/input/Letterbox.h"

namespace Engine {

// The part of the logical plane a window or page shows around the centred 540x960 layout, in
// logical pixels: left and top at or below 0, right and bottom at or past the layout's size.
struct VisibleArea {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// What a target of `width` x `height` pixels shows with the layout placed at `placement`.
[[nodiscard]] VisibleArea VisibleLogicalArea(const Letterbox& placement, float width,
                                             float height);

// The frame drawn to every edge of `area`: a filled rectangle as wide as the layout (the sky,
// the banner's strip, a screen's dimming) reaches the area's left and right edges, and one
// that also reaches the layout's top or bottom edge reaches the area's; a gradient spreads
// over the whole height it then covers. Everything else is as it was.
[[nodiscard]] DrawList ExtendedToEdges(const DrawList& frame, const VisibleArea& area);

}  // namespace Engine
