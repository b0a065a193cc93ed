/*
 * Flattens a frame's draw list into one array of 32-bit words and hands it to the page's script in
 * a single call. Draw places the layout, extends the shapes that reach the edges, and writes each
 * shape as a kind word followed by its fields, in logical units. The order and number of words per
 * kind are a contract with the script, so both sides must change together. A text goes over as a
 * number from TextId, which sends the text itself ahead of the paint call when the number is new.
 */
#include "engine/web/CanvasPainter.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "engine/drawing/Bleed.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Letterbox.h"

// The page script's side of these calls is web/engine-glue.js.
EM_JS(void, ss_paint,
      (double scale, double left, double top, double width, double height, std::uint32_t clear,
       const std::uint32_t* commands, int words),
      { StackSiegeCanvas.paint(scale, left, top, width, height, clear, commands >> 2, words); });
EM_JS(void, ss_define_text, (std::uint32_t id, const char* text, int length),
      { StackSiegeCanvas.defineText(id, text, length); });
EM_JS(void, ss_forget_texts, (), { StackSiegeCanvas.forgetTexts(); });

namespace Engine::Web {
namespace {

// Colours travel as 0xRRGGBBAA.
std::uint32_t Packed(Color color) {
    // The casts keep the shifts unsigned, since a red of 128 or more moved up 24 bits does not fit
    // a signed int. Channels 0x12, 0x34, 0x56, 0x78 give 0x12345678.
    return (static_cast<std::uint32_t>(color.r) << 24) |
           (static_cast<std::uint32_t>(color.g) << 16) |
           (static_cast<std::uint32_t>(color.b) << 8) | color.a;
}

// The command kinds the page's script reads.
enum class Kind : std::uint32_t { Rect = 0, Circle = 1, Polygon = 2, Text = 3 };

// Texts the page keeps at most: the health numbers of a long session come and go, so the
// list starts over past this many.
constexpr std::size_t kMostTextsKept = 2048;

std::uint32_t AlignCode(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Right:
            return 2;
        // Leaves the switch for the shared return, so a value outside the enum is also centred.
        case TextAlign::Center:
            break;
    }
    return 1;
}

}  // namespace

// Copies the bits and does not convert: 1.0F goes over as 0x3F800000, not 1. An int, bool or
// double argument would be ambiguous between the two overloads, so callers cast to the exact type.
void CanvasPainter::Add(float value) {
    // The page reads the same word as a float (this libc++ has no std::bit_cast).
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    _commands.push_back(word);
}

std::uint32_t CanvasPainter::TextId(const std::string& text) {
    if (auto known = _textIds.find(text); known != _textIds.end())
        return known->second;
    if (_textIds.size() >= kMostTextsKept) {
        _textIds.clear();
        ss_forget_texts();
    }
    // The map's size before the insertion, so numbers run 0, 1, 2 without gaps; entries leave only
    // all together, so no two kept texts share one.
    const auto id = static_cast<std::uint32_t>(_textIds.size());
    _textIds.emplace(text, id);
    // The length is in bytes, not characters.
    ss_define_text(id, text.c_str(), static_cast<int>(text.size()));
    return id;
}

void CanvasPainter::Draw(const DrawList& frame, const Page::CanvasSize& canvas) {
    const Letterbox box = Page::PlaceLayout(canvas);
    const double ratio = canvas.pixelRatio;
    // The layout stays centred and whole; the world goes on past it to the page's edges.
    const VisibleArea area = VisibleLogicalArea(box, static_cast<float>(canvas.width),
                                                static_cast<float>(canvas.height));
    _commands.clear();
    DrawCommand extended;
    for (const DrawCommand& shape : frame.commands) {
        // A pointer spares copying the text and points of shapes that need no extending.
        const DrawCommand* chosen = &shape;
        if (ReachesTheEdges(shape)) {
            extended = ExtendedToEdges(shape, area);
            chosen = &extended;
        }
        const DrawCommand& command = *chosen;
        // Both ends must be transparent: a gradient from clear to opaque still shows.
        if (command.color.a == 0 && command.colorBottom.a == 0)
            continue;
        switch (command.kind) {
            case DrawCommand::Kind::Rect:
            // Both kinds share one nine-word record, where radius 0 means square corners.
            case DrawCommand::Kind::RoundedRect:
                Add(static_cast<std::uint32_t>(Kind::Rect));
                Add(command.center.x);
                Add(command.center.y);
                Add(command.size.x);
                Add(command.size.y);
                Add(command.kind == DrawCommand::Kind::RoundedRect ? command.radius : 0.0F);
                Add(command.outline);
                Add(Packed(command.color));
                Add(Packed(command.colorBottom));
                break;
            case DrawCommand::Kind::Circle:
                Add(static_cast<std::uint32_t>(Kind::Circle));
                Add(command.center.x);
                Add(command.center.y);
                Add(command.radius);
                Add(command.outline);
                Add(Packed(command.color));
                break;
            case DrawCommand::Kind::Polygon:
                // Skipped before the kind word is written, so a dropped shape leaves no partial
                // record to put the reader out of step. The point count goes ahead of the points
                // because the length varies: a triangle takes 4 + 6 = 10 words.
                if (command.points.size() >= 2) {
                    Add(static_cast<std::uint32_t>(Kind::Polygon));
                    Add(static_cast<std::uint32_t>(command.points.size()));
                    Add(command.outline);
                    Add(Packed(command.color));
                    for (const Vector2& point : command.points) {
                        Add(point.x);
                        Add(point.y);
                    }
                }
                break;
            case DrawCommand::Kind::Text:
                // Tested before TextId, so a text too small to draw takes no number.
                if (!command.text.empty() && command.fontSize >= 0.5f) {
                    Add(static_cast<std::uint32_t>(Kind::Text));
                    Add(TextId(command.text));
                    Add(command.center.x);
                    Add(command.center.y);
                    Add(command.fontSize);
                    Add(static_cast<std::uint32_t>(command.bold ? 1 : 0));
                    Add(AlignCode(command.align));
                    Add(Packed(command.color));
                    Add(command.maxWidth);
                }
                break;
        }
    }
    // Only here do CSS pixels become device pixels: a box 405 wide on the 540-wide screen at ratio
    // 2 gives a scale of 1.5.
    ss_paint(box.width / Camera::kScreenWidth * ratio, box.x * ratio, box.y * ratio,
             box.width * ratio, box.height * ratio, Packed(frame.clearColor), _commands.data(),
             static_cast<int>(_commands.size()));
}

}  // namespace Engine::Web
