#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/drawing/DrawList.h"
#include "engine/web/PageBridge.h"

namespace Engine::Web {

// Draws a frame's draw list on the page's 2D canvas, in the order given: the 540x960 logical
// screen letterboxed in the canvas and scaled by the device's pixel ratio, so shapes and text
// are drawn at the screen's own resolution rather than stretched. The shapes follow the
// window's painter: outlines of rectangles and circles lie inside the shape (an outline as
// wide as the shape fills it), polygon outlines are centred on the edges with round joints,
// rectangles may carry a vertical gradient, and text blocks are centred on their point.
//
// A frame crosses to the page's script as one list of commands in one call, not a call a
// shape; each text crosses once, the first time it is drawn, and is named by a number after.
class CanvasPainter {
public:
    void Draw(const DrawList& frame, const Page::CanvasSize& canvas);

private:
    // The number the page knows `text` by, sending it over the first time.
    [[nodiscard]] std::uint32_t TextId(const std::string& text);
    void Add(float value);
    void Add(std::uint32_t value) { _commands.push_back(value); }

    // The frame's commands, kept from frame to frame so that drawing one allocates nothing.
    std::vector<std::uint32_t> _commands;
    std::unordered_map<std::string, std::uint32_t> _textIds;
};

}  // namespace Engine::Web
