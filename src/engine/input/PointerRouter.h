#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Engine {

// Turns the window's mouse and touch events, already mapped to logical pixels, into the game's
// one pointer. The first mouse button or finger to go down on the logical screen holds the
// pointer until it goes up; other fingers and the mouse are ignored meanwhile. A press in the
// letterbox bars is no press; a release anywhere ends the hold (at the nearest point of the
// screen), so a drag that leaves the screen never stays stuck down.
class PointerRouter {
public:
    enum class Source { Mouse, Finger };

    // A button or finger went down at a logical point.
    void Down(Source source, std::int64_t fingerId, Vector2 logicalPoint, PointerState& pointer);
    // A button or finger went up at a logical point.
    void Up(Source source, std::int64_t fingerId, Vector2 logicalPoint, PointerState& pointer);
    // The mouse or a finger moved to a logical point.
    void Motion(Source source, std::int64_t fingerId, Vector2 logicalPoint, PointerState& pointer);

    // True while a button or finger holds the pointer.
    [[nodiscard]] bool holding() const { return _holding; }

private:
    [[nodiscard]] bool IsHolder(Source source, std::int64_t fingerId) const;

    bool _holding = false;
    Source _source = Source::Mouse;
    std::int64_t _fingerId = 0;
};

}  // namespace Engine
