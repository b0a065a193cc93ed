/*
 * Fits the logical screen into a window and converts points between the two coordinate systems. A
 * FitLetterbox call gives the rectangle that the mapping functions then take.
 */
#include "engine/input/Letterbox.h"

#include <algorithm>

#include "engine/drawing/Camera.h"

namespace Engine {

Letterbox FitLetterbox(float windowWidth, float windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0)
        return {};
    // The smaller ratio makes both sides fit. A 1080 by 1080 window has ratios 2 and 1.125, so the
    // box is 607.5 by 1080 with x at 236.25.
    const float scale =
        std::min(windowWidth / Camera::kScreenWidth, windowHeight / Camera::kScreenHeight);
    const float width = Camera::kScreenWidth * scale;
    const float height = Camera::kScreenHeight * scale;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

Letterbox FitLetterbox(float windowWidth, float windowHeight, const SafeInsets& safe) {
    // Negative insets count as 0. If the insets leave no area, the box has zero size.
    Letterbox box =
        FitLetterbox(windowWidth - std::max(safe.left, 0.0f) - std::max(safe.right, 0.0f),
                     windowHeight - std::max(safe.top, 0.0f) - std::max(safe.bottom, 0.0f));
    // The box was fitted as if the remaining area began at 0, so it is moved by the left and top
    // insets.
    box.x += std::max(safe.left, 0.0f);
    box.y += std::max(safe.top, 0.0f);
    return box;
}

Letterbox WholeLogicalScreen() {
    return {0, 0, Camera::kScreenWidth, Camera::kScreenHeight};
}

float LetterboxScale(const Letterbox& letterbox) {
    // Width alone is enough, because fitting scales both axes alike.
    return letterbox.width / Camera::kScreenWidth;
}

Vector2 LogicalToWindow(const Letterbox& letterbox, Vector2 logicalPoint) {
    const float scale = LetterboxScale(letterbox);
    return {letterbox.x + logicalPoint.x * scale, letterbox.y + logicalPoint.y * scale};
}

Vector2 WindowToLogical(const Letterbox& letterbox, Vector2 windowPoint) {
    // A window with no area has no logical screen; everything is off it.
    if (letterbox.width <= 0 || letterbox.height <= 0)
        return {-1, -1};
    return {(windowPoint.x - letterbox.x) * Camera::kScreenWidth / letterbox.width,
            (windowPoint.y - letterbox.y) * Camera::kScreenHeight / letterbox.height};
}

bool IsOnLogicalScreen(Vector2 logicalPoint) {
    // All four edges belong to the screen, so every result of ClampToLogicalScreen passes for
    // ordinary numbers.
    return logicalPoint.x >= 0 && logicalPoint.x <= Camera::kScreenWidth && logicalPoint.y >= 0 &&
           logicalPoint.y <= Camera::kScreenHeight;
}

Vector2 ClampToLogicalScreen(Vector2 logicalPoint) {
    return {std::clamp(logicalPoint.x, 0.0f, Camera::kScreenWidth),
            std::clamp(logicalPoint.y, 0.0f, Camera::kScreenHeight)};
}

}  // namespace Engine
