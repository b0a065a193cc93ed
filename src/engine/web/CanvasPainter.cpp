#include "engine/web/CanvasPainter.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/drawing/Bleed.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Letterbox.h"

// The page script's side of these calls is web/engine-glue.js.
EM_JS(void, ss_begin_frame,
      (double scale, double left, double top, double width, double height, std::uint32_t clear),
      { StackSiegeCanvas.beginFrame(scale, left, top, width, height, clear); });
EM_JS(void, ss_end_frame, (), { StackSiegeCanvas.endFrame(); });
EM_JS(void, ss_rect,
      (double cx, double cy, double w, double h, double radius, double outline, std::uint32_t top,
       std::uint32_t bottom),
      { StackSiegeCanvas.rect(cx, cy, w, h, radius, outline, top, bottom); });
EM_JS(void, ss_circle, (double cx, double cy, double radius, double outline, std::uint32_t color),
      { StackSiegeCanvas.circle(cx, cy, radius, outline, color); });
EM_JS(void, ss_polygon, (const float* points, int count, double outline, std::uint32_t color), {
    StackSiegeCanvas.polygon(HEAPF32.subarray(points >> 2, (points >> 2) + count * 2), outline,
                             color);
});
EM_JS(void, ss_text,
      (const char* text, double x, double y, double size, int bold, int align, std::uint32_t color,
       double maxWidth),
      { StackSiegeCanvas.text(UTF8ToString(text), x, y, size, bold, align, color, maxWidth); });

namespace Engine::Web {
namespace {

// Colours travel as 0xRRGGBBAA.
std::uint32_t Packed(Color color) {
    return (static_cast<std::uint32_t>(color.r) << 24) |
           (static_cast<std::uint32_t>(color.g) << 16) |
           (static_cast<std::uint32_t>(color.b) << 8) | color.a;
}

int AlignCode(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return 0;
        case TextAlign::Right:
            return 2;
        case TextAlign::Center:
            break;
    }
    return 1;
}

}  // namespace

void CanvasPainter::Draw(const DrawList& frame, const Page::CanvasSize& canvas) {
    const Letterbox box = Page::PlaceLayout(canvas);
    const double ratio = canvas.pixelRatio;
    ss_begin_frame(box.width / Camera::kScreenWidth * ratio, box.x * ratio, box.y * ratio,
                   box.width * ratio, box.height * ratio, Packed(frame.clearColor));
    // The layout stays centred and whole; the world goes on past it to the page's edges.
    const VisibleArea area = VisibleLogicalArea(box, static_cast<float>(canvas.width),
                                                static_cast<float>(canvas.height));
    DrawCommand extended;
    for (const DrawCommand& shape : frame.commands) {
        const DrawCommand* chosen = &shape;
        if (ReachesTheEdges(shape)) {
            extended = ExtendedToEdges(shape, area);
            chosen = &extended;
        }
        const DrawCommand& command = *chosen;
        if (command.color.a == 0 && command.colorBottom.a == 0)
            continue;
        switch (command.kind) {
            case DrawCommand::Kind::Rect:
                ss_rect(command.center.x, command.center.y, command.size.x, command.size.y, 0,
                        command.outline, Packed(command.color), Packed(command.colorBottom));
                break;
            case DrawCommand::Kind::RoundedRect:
                ss_rect(command.center.x, command.center.y, command.size.x, command.size.y,
                        command.radius, command.outline, Packed(command.color),
                        Packed(command.colorBottom));
                break;
            case DrawCommand::Kind::Circle:
                ss_circle(command.center.x, command.center.y, command.radius, command.outline,
                          Packed(command.color));
                break;
            case DrawCommand::Kind::Polygon:
                if (command.points.size() >= 2) {
                    ss_polygon(&command.points.front().x, static_cast<int>(command.points.size()),
                               command.outline, Packed(command.color));
                }
                break;
            case DrawCommand::Kind::Text:
                if (!command.text.empty() && command.fontSize >= 0.5f) {
                    ss_text(command.text.c_str(), command.center.x, command.center.y,
                            command.fontSize, command.bold ? 1 : 0, AlignCode(command.align),
                            Packed(command.color), command.maxWidth);
                }
                break;
        }
    }
    ss_end_frame();
}

}  // namespace Engine::Web
