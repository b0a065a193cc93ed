#pragma once

#include <string_view>

namespace Engine {
class PlayerPrefs;
}

namespace Audio {

// The key of the mute setting in the key-value store; its value is "true" or "false".
inline constexpr std::string_view kMuteSettingKey = "SoundMuted";

// Whether the player turned the sound off. No entry means the sound is on; an entry that is
// neither "true" nor "false" is left as it is, reported in one line on standard error, and
// read as on.
[[nodiscard]] bool ReadMuteSetting(const Engine::PlayerPrefs& prefs);

// Stores the setting and saves the store.
void SaveMuteSetting(Engine::PlayerPrefs& prefs, bool muted);

}  // namespace Audio
