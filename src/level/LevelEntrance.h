#pragma once

#include <vector>

#include "engine/objects/GameObject.h"

namespace Game {

// How a level that follows another comes on: its towers slide in from the right together,
// eased out, over kSeconds, so the player sees a new level arrive rather than cut in. With
// reduced motion they fade in where they stand. Only the look changes: every tower ends
// exactly where it was built, and the motion is bound to the towers, so it ends with them.
struct LevelEntrance {
    static constexpr float kSeconds = 0.3F;
    // How far right of its place each tower starts, in gaps between towers.
    static constexpr float kSlideGaps = 0.6F;

    static void Play(const std::vector<Engine::Transform*>& towers, float towersGap);
};

}  // namespace Game
