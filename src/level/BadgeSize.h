#pragma once

namespace Game {

// How big a unit's health badge is drawn, so that its digits stay readable however far back a
// level's camera stands: at least kMinDigitPixels tall on the 540x960 layout.
struct BadgeSize {
    // The badge label's font size in world units, as the unit templates set it.
    static constexpr float kFontSize = 0.34F;
    // The height of a digit of the badge's face (DejaVu Sans Bold) per pixel of font size.
    static constexpr float kDigitHeightPerEm = 0.729F;
    static constexpr float kMinDigitPixels = 14.5F;

    // The badge's scale (1: as the template draws it) where one world unit spans
    // `pixelsPerUnit` logical pixels: never smaller than the template, larger where the
    // camera is far enough back to shrink the digits under the minimum.
    [[nodiscard]] static float ScaleFor(float pixelsPerUnit);
};

}  // namespace Game
