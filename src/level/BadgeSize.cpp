/*
 * Enlarges a badge whose digits would otherwise come out shorter than the minimum.
 */
#include "level/BadgeSize.h"

#include <algorithm>

namespace Game {

float BadgeSize::ScaleFor(float pixelsPerUnit) {
    // Written as a negation so that NaN also gives 1.
    if (!(pixelsPerUnit > 0))
        return 1;
    const float digitPixels = kFontSize * kDigitHeightPerEm * pixelsPerUnit;
    return std::max(1.0F, kMinDigitPixels / digitPixels);
}

}  // namespace Game
