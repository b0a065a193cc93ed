#pragma once

#include "engine/core/Math.h"
#include "engine/objects/GameObject.h"

namespace Game {

// Moves the hint's hand along the drag it shows, over and over: from `from` to `to` (local
// positions) in `seconds` of game time, then a rest of `pause` seconds at the end of the drag
// before it starts over.
class HintDragMotion final : public Engine::Component {
public:
    Engine::Vector2 from{};
    Engine::Vector2 to{};
    float seconds = 1;
    float pause = 0.5f;

    // Reads "from", "to", "seconds" (positive) and "pause" (not negative).
    void Deserialize(Engine::FieldReader& fields) override;
    // Places the hand at the start and begins the motion for the component's lifetime.
    void Start() override;

    // Where the hand stands `elapsed` seconds after the motion began.
    [[nodiscard]] Engine::Vector2 PositionAt(float elapsed) const;

private:
    float _elapsed = 0;
};

}  // namespace Game
