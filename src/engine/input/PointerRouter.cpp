/*
 * Reduces mouse and finger events to presses, moves and releases of the PointerState passed in.
 * Down records who holds the pointer, and Up and Motion check later events against that record.
 */
#include "engine/input/PointerRouter.h"

#include "engine/input/Letterbox.h"

namespace Engine {

bool PointerRouter::IsHolder(Source source, std::int64_t fingerId) const {
    // The finger id counts only between fingers; a mouse event matches whatever id it carries.
    return _holding && source == _source && (source == Source::Mouse || fingerId == _fingerId);
}

void PointerRouter::Down(Source source, std::int64_t fingerId, Vector2 logicalPoint,
                         PointerState& pointer) {
    if (_holding || !IsOnLogicalScreen(logicalPoint))
        return;
    _holding = true;
    _source = source;
    _fingerId = fingerId;
    pointer.Press(logicalPoint);
}

void PointerRouter::Up(Source source, std::int64_t fingerId, Vector2 logicalPoint,
                       PointerState& pointer) {
    // A finger that went down in the bars never became the holder, so its release ends here too.
    if (!IsHolder(source, fingerId))
        return;
    _holding = false;
    pointer.Release(ClampToLogicalScreen(logicalPoint));
}

void PointerRouter::Motion(Source source, std::int64_t fingerId, Vector2 logicalPoint,
                           PointerState& pointer) {
    // A hovering mouse moves the pointer; a finger only touches it while it holds it.
    const bool hovering = !_holding && source == Source::Mouse;
    if (!hovering && !IsHolder(source, fingerId))
        return;
    pointer.Move(ClampToLogicalScreen(logicalPoint));
}

}  // namespace Engine
