#pragma once

namespace Engine {

// The moments the device's vibration marks, each a pattern of its own so they read apart
// without looking: a short tick, a firmer knock, a double buzz.
enum class HapticCue {
    // A unit is lifted.
    PickUp,
    // Two units fight.
    Fight,
    // A drop that does nothing.
    RefusedDrop,
};

// Vibrates for the cue where the platform can and the player has haptics on; nothing
// otherwise, and nothing on a platform without a vibration motor (a desktop).
void PlayHaptic(HapticCue cue);

}  // namespace Engine
