#pragma once

#include <string_view>

namespace Engine {

class PlayerPrefs;

// A player's on/off choice kept in the key-value store as "true" or "false".
struct FlagSetting {
    std::string_view key;
    // What a store without the key means.
    bool fallback = false;
};

// The player's settings besides the mute button's: each its own key, honoured at once.
inline constexpr FlagSetting kMusicSetting{"MusicOn", true};
inline constexpr FlagSetting kHapticsSetting{"HapticsOn", true};
// On means reduced: the game's motion shortened to fades.
inline constexpr FlagSetting kReducedMotionSetting{"ReducedMotion", false};

// The setting's value; an entry that is neither "true" nor "false" reads as the fallback and
// is left as it is.
[[nodiscard]] bool ReadFlag(const PlayerPrefs& prefs, FlagSetting setting);
// Says in one line on standard error when the entry is neither "true" nor "false".
void ReportBadFlag(const PlayerPrefs& prefs, FlagSetting setting);
// Stores the value and saves the store.
void SaveFlag(PlayerPrefs& prefs, FlagSetting setting, bool value);

}  // namespace Engine
