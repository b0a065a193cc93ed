#pragma once

#include "engine/core/Math.h"
#include "engine/objects/GameObject.h"
#include "framework/Disposable.h"

namespace Game::FloorMotion {

// How long a gained floor takes to grow in, and the tower's top to ride up on it, in seconds.
inline constexpr float kGrowSeconds = 0.3F;
// How long a destroyed floor's look takes to drop out.
inline constexpr float kDropOutSeconds = 0.3F;
// How long a floor that slid down one place takes to settle once it has landed.
inline constexpr float kSettleSeconds = 0.18F;

// Where a floor's look rests in its block: the motions below end exactly there.
struct Rest {
    Engine::Vector3 position{};
    Engine::Vector3 scale = Engine::Vector3::One();
    // The floor's height in the block's units: a floor grows and squashes on its bottom edge.
    float height = 1;
};

// The tower's top riding up from `from` to `to` (world heights): the curve of GrowIn, so that
// the top stays on the growing floor.
[[nodiscard]] float TopHeight(float from, float to, float t);

// A gained floor grows up out of the one below, a little past its height and back, over
// kGrowSeconds. With reduced motion it only fades in. Only the look moves: the floor's
// collider and any unit put in it stand in their place from the start.
[[nodiscard]] Orbant::Framework::DisposablePtr GrowIn(Engine::GameObject& look, Rest rest);

// A destroyed floor leaves through a copy of its look that sinks, shrinks and fades over
// kDropOutSeconds (only fades with reduced motion); the look itself is the caller's to hide.
void DropOut(const Engine::GameObject& look, Rest rest);

// A floor sliding down one place for `slideSeconds` squashes a little on landing and springs
// back within kSettleSeconds after it; nothing with reduced motion.
[[nodiscard]] Orbant::Framework::DisposablePtr SettleAfterSlide(Engine::GameObject& look, Rest rest,
                                                                float slideSeconds);

}  // namespace Game::FloorMotion
