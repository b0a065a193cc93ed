#pragma once

#include <vector>

#include "engine/drawing/Shapes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Game {

// Plays an effect (a death puff, a dust cloud, a merge ring) out instead of leaving it still:
// from its start it grows, drifts up and fades away over `seconds` of game time, eased out,
// and then stands invisible until it is removed. With reduced motion it only fades.
class EffectMotion final : public Engine::Component {
public:
    // Reads "seconds" (how long it plays), "grow" (its scale at the end, 1 for none) and
    // "rise" (how far it drifts up, in world units).
    void Deserialize(Engine::FieldReader& fields) override;
    void Start() override;

    float seconds = 0.8F;
    float grow = 1.6F;
    float rise = 0.5F;

private:
    struct Faded {
        Engine::Ref<Engine::Shape> shape;
        float alpha = 255;
    };
    void Apply(float progress, bool reduced);

    std::vector<Faded> _shapes;
    Engine::Vector3 _restScale{1, 1, 1};
    Engine::Vector3 _restPosition{};
};

}  // namespace Game
