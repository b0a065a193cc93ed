#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class TextAlign : std::uint8_t { Left, Center, Right };

// One shape of a frame in logical screen pixels (540x960, origin top left, y down), already
// projected and sorted: the backend draws the commands in order.
//
// A frame of the tallest level holds hundreds of thousands of them, so the small fields come
// first, packed, and the command takes no padding.
struct DrawCommand {
    enum class Kind : std::uint8_t { Rect, RoundedRect, Circle, Polygon, Text };

    Kind kind = Kind::Rect;
    TextAlign align = TextAlign::Center;  // Text
    bool bold = false;                    // Text
    Color color{};
    // Rect / RoundedRect: the bottom colour of a vertical gradient (equal to color if none).
    Color colorBottom{};
    Vector2 center{};
    Vector2 size{};               // Rect, RoundedRect
    float radius = 0;             // RoundedRect corner radius, Circle radius
    float outline = 0;            // outline width in pixels; 0 fills the shape
    float fontSize = 0;           // Text, pixels
    float maxWidth = 0;           // Text: widest line in pixels, shrunk to fit; 0 for no limit
    std::vector<Vector2> points;  // Polygon, in screen pixels
    std::string text;             // Text

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

struct DrawList {
    Color clearColor{30, 30, 40, 255};
    std::vector<DrawCommand> commands;

    // Equal frames draw the same pixels, so a window does not draw a frame equal to the one
    // it shows.
    friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace Engine
