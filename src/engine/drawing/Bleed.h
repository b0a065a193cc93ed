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
[[nodiscard]] VisibleArea VisibleLogicalArea(const Letterbox& placement, float width, float height);

// Whether a shape is drawn on to the edges of what a target shows: a filled rectangle as wide
// as the layout (the sky, the banner's strip, a screen's dimming).
[[nodiscard]] bool ReachesTheEdges(const DrawCommand& command);

// Such a shape drawn to the edges of `area`: it reaches the area's left and right edges, and
// where it also reaches the layout's top or bottom edge, the area's; a gradient spreads over
// the whole height it then covers. Any other shape is returned as it is.
[[nodiscard]] DrawCommand ExtendedToEdges(const DrawCommand& command, const VisibleArea& area);

}  // namespace Engine
