#pragma once

#include "engine/drawing/DrawList.h"
#include "engine/web/PageBridge.h"

namespace Engine::Web {

// Draws a frame's draw list on the page's 2D canvas, in the order given: the 540x960 logical
// screen letterboxed in the canvas and scaled by the device's pixel ratio, so shapes and text
// are drawn at the screen's own resolution rather than stretched. The shapes follow the
// window's painter: outlines of rectangles and circles lie inside the shape (an outline as
// wide as the shape fills it), polygon outlines are centred on the edges with round joints,
// rectangles may carry a vertical gradient, and text blocks are centred on their point.
class CanvasPainter {
public:
    void Draw(const DrawList& frame, const Page::CanvasSize& canvas);
};

}  // namespace Engine::Web
