#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Game {

// How the template draws the hint's arrow: pointing right, `length` pixels from tail to tip,
// centred on its origin, its last `head` pixels the head.
struct ArrowDrawing {
    float length = 1;
    float head = 0;
};

// The hint's arrow laid along a drag on the screen. The drag may run any way (across to another
// tower, up or down a tower, or both), so the outline is turned to the drag's direction and
// fitted to its length: the shaft stretches or shrinks while the head keeps its drawn size, so
// that a short drag up a tower still shows a head a finger's width across; a drag shorter than
// the head shrinks the whole arrow along its length. The result is relative to the drag's
// middle, in pixels.
[[nodiscard]] std::vector<Engine::Vector2> ArrowAlong(const std::vector<Engine::Vector2>& drawn,
                                                      ArrowDrawing drawing, Engine::Vector2 from,
                                                      Engine::Vector2 to);

}  // namespace Game
