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
    return {-placement.x / scale, -placement.y / scale, (width - placement.x) / scale,
            (height - placement.y) / scale};
}

DrawList ExtendedToEdges(const DrawList& frame, const VisibleArea& area) {
    DrawList extended = frame;
    for (DrawCommand& command : extended.commands) {
        if (command.kind != DrawCommand::Kind::Rect || command.outline > 0)
            continue;
        float left = command.center.x - command.size.x / 2;
        float right = command.center.x + command.size.x / 2;
        if (left > kEdgeSlack || right < Camera::kScreenWidth - kEdgeSlack)
            continue;
        float top = command.center.y - command.size.y / 2;
        float bottom = command.center.y + command.size.y / 2;
        left = std::min(left, area.left);
        right = std::max(right, area.right);
        if (top <= kEdgeSlack)
            top = std::min(top, area.top);
        if (bottom >= Camera::kScreenHeight - kEdgeSlack)
            bottom = std::max(bottom, area.bottom);
        command.center = {(left + right) / 2, (top + bottom) / 2};
        command.size = {right - left, bottom - top};
    }
    return extended;
}

}  // namespace Engine
