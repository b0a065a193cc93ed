#pragma once

#include "engine/objects/GameObject.h"

namespace Game {

// Marks an effect (a death puff, a dust cloud, a merge ring) as belonging to the level that is
// played: effects stand free of the unit or floor that spawned them, so they would otherwise
// outlive their level and cover the next one.
class LevelEffect final : public Engine::Component {};

// Destroys every effect in the scene; the level does this when it ends.
void DestroyLevelEffects();

}  // namespace Game
