/*
 * Clears leftover effects by scanning the scene's objects for live ones that carry the LevelEffect
 * marker.
 */
#include "towers/LevelEffect.h"

#include "engine/objects/Runtime.h"

namespace Game {

void DestroyLevelEffects() {
    for (const auto& object : Engine::Runtime::Current().objects()) {
        if (!object->IsDestroyed() && object->GetComponent<LevelEffect>())
            Engine::Destroy(*object);
    }
}

}  // namespace Game
