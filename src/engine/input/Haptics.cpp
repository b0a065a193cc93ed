/*
 * Maps a gameplay cue to a vibration pattern and plays it once the runtime, the platform and the
 * player's setting all allow it.
 */
#include "engine/input/Haptics.h"

#include <array>
#include <span>

#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"

namespace Engine {

namespace {

// Milliseconds on, off, on ...
constexpr std::array<int, 1> kPickUp = {12};
constexpr std::array<int, 1> kFight = {35};
// Two buzzes of 25 ms around a 60 ms pause, 110 ms in all.
constexpr std::array<int, 3> kRefused = {25, 60, 25};

// The spans view constants with static lifetime, so they stay valid after the return.
std::span<const int> PatternOf(HapticCue cue) {
    switch (cue) {
        case HapticCue::PickUp:
            return kPickUp;
        case HapticCue::Fight:
            return kFight;
        case HapticCue::RefusedDrop:
            break;
    }
    return kRefused;
}

}  // namespace

void PlayHaptic(HapticCue cue) {
    // Checked before Current is used, so a cue without a runtime is silently dropped.
    if (!Runtime::HasCurrent())
        return;
    Platform* platform = Runtime::Current().platform();
    if (platform == nullptr || !platform->hasHaptics())
        return;
    if (!ReadFlag(PlayerPrefs::Current(), kHapticsSetting))
        return;
    platform->Vibrate(PatternOf(cue));
}

}  // namespace Engine
