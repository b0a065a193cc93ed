#include "tutorial/HintArrow.h"

#include <algorithm>
#include <cmath>

namespace Game {

std::vector<Engine::Vector2> ArrowAlong(const std::vector<Engine::Vector2>& drawn,
                                        ArrowDrawing drawing, Engine::Vector2 from,
                                        Engine::Vector2 to) {
    const Engine::Vector2 span = to - from;
    const float length = std::hypot(span.x, span.y);
    // A drag onto its own floor has no direction: the arrow keeps pointing right, at no length.
    const Engine::Vector2 along = length > 0 ? span * (1 / length) : Engine::Vector2{1, 0};
    const Engine::Vector2 across{-along.y, along.x};
    const float whole = length / drawing.length;
    float tail = 0;
    for (const Engine::Vector2 point : drawn)
        tail = std::min(tail, point.x);
    const float shaftDrawn = drawing.length - drawing.head;
    const bool keepHead = drawing.head > 0 && shaftDrawn > 0 && length > drawing.head;
    const float shaft = keepHead ? (length - drawing.head) / shaftDrawn : whole;
    std::vector<Engine::Vector2> laid;
    laid.reserve(drawn.size());
    for (const Engine::Vector2 point : drawn) {
        // Measured from the tail, which lands where the whole arrow scaled would put it, so
        // that the arrow stays centred on the drag.
        const float fromTail = point.x - tail;
        float fitted = fromTail * whole;
        if (keepHead) {
            fitted = fromTail <= shaftDrawn ? fromTail * shaft : fromTail - drawing.length + length;
        }
        laid.push_back(along * (tail * whole + fitted) + across * point.y);
    }
    return laid;
}

}  // namespace Game
