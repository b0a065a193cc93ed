/*
 * Repeats a drag by computing the position from the total elapsed time: Start resets the clock and
 * places the object, then each update adds the frame time and asks PositionAt for the new spot.
 */
#include "tutorial/HintDragMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "engine/objects/Tween.h"

namespace Game {

void HintDragMotion::Deserialize(Engine::FieldReader& fields) {
    from = fields.Vec2("from", from);
    to = fields.Vec2("to", to);
    seconds = fields.Float("seconds", seconds);
    // The negated test also refuses NaN, and PositionAt divides by this value.
    if (!(seconds > 0))
        fields.Fail("seconds", "must be a positive number of seconds");
    pause = fields.Float("pause", pause);
    if (!(pause >= 0))
        fields.Fail("pause", "must not be negative");
}

void HintDragMotion::Start() {
    _elapsed = 0;
    const Engine::Vector2 start = PositionAt(0);
    transform().SetLocalPosition({start.x, start.y, transform().localPosition().z});
    Engine::AddTo(Engine::EveryUpdate([this] {
                      _elapsed += Engine::Time::deltaTime();
                      const Engine::Vector2 at = PositionAt(_elapsed);
                      transform().SetLocalPosition({at.x, at.y, transform().localPosition().z});
                  }),
                  *this);
}

Engine::Vector2 HintDragMotion::PositionAt(float elapsed) const {
    // With seconds 1 and pause 0.5, an elapsed 1.25 is capped at full progress, the rest, and 1.75
    // wraps to 0.25 of the next drag.
    const float cycle = std::fmod(std::max(elapsed, 0.0f), seconds + pause);
    const float progress =
        Engine::Evaluate(Engine::Ease::InOutQuad, std::min(cycle / seconds, 1.0f));
    // The hand rests at the end of the drag during the pause, then jumps back to the start.
    return from + (to - from) * progress;
}

}  // namespace Game
