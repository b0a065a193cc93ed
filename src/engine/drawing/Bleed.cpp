/*
 * Stretches full-width filled rectangles beyond the layout so they cover the margins a target
 * shows around it. The placement is first turned into a visible area in logical pixels, and each
 * qualifying shape is then widened to that area.
 */
#include "engine/drawing/Bleed.h"

#include <algorithm>

#include "engine/drawing/Camera.h"

namespace Engine {
namespace {

// Shapes laid out to the layout's edge end within a fraction of a pixel of it.
constexpr float kEdgeSlack = 0.5f;

}  // namespace

VisibleArea VisibleLogicalArea(const Letterbox& placement, float width, float height) {
    const float scale = LetterboxScale(placement);
    if (scale <= 0)
        return {0, 0, Camera::kScreenWidth, Camera::kScreenHeight};
    // Undoes the placement, pixel = logical * scale + offset. With scale 2, x 30 and width 1140,
    // left is -15 and right is 555.
    return {-placement.x / scale, -placement.y / scale, (width - placement.x) / scale,
            (height - placement.y) / scale};
}

bool ReachesTheEdges(const DrawCommand& command) {
    if (command.kind != DrawCommand::Kind::Rect || command.outline > 0)
        return false;
    const float left = command.center.x - command.size.x / 2;
    const float right = command.center.x + command.size.x / 2;
    return left <= kEdgeSlack && right >= Camera::kScreenWidth - kEdgeSlack;
}

DrawCommand ExtendedToEdges(const DrawCommand& command, const VisibleArea& area) {
    DrawCommand extended = command;
    if (!ReachesTheEdges(command))
        return extended;
    const float left = std::min(command.center.x - command.size.x / 2, area.left);
    const float right = std::max(command.center.x + command.size.x / 2, area.right);
    float top = command.center.y - command.size.y / 2;
    float bottom = command.center.y + command.size.y / 2;
    // Top and bottom are tested separately, so a strip from 0 to 100 under an area top of -60
    // grows upward only: centre 20, height 160.
    if (top <= kEdgeSlack)
        top = std::min(top, area.top);
    if (bottom >= Camera::kScreenHeight - kEdgeSlack)
        bottom = std::max(bottom, area.bottom);
    extended.center = {(left + right) / 2, (top + bottom) / 2};
    extended.size = {right - left, bottom - top};
    return extended;
}

}  // namespace Engine
