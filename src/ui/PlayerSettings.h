#pragma once

#include <optional>
#include <string_view>

namespace Game::UI {

// The player's on/off choices the settings panel shows, each saved in the key-value store the
// moment it changes and honoured at once.
enum class PlayerSetting {
    // The game's sound: the mute button's setting, seen the other way round.
    Sound,
    Music,
    // The page's vibrations.
    Haptics,
    // On: the game's motion shortened to fades.
    ReducedMotion,
};

// The setting a toggle names in a template ("sound", "music", "haptics", "motion").
[[nodiscard]] std::optional<PlayerSetting> PlayerSettingNamed(std::string_view name);

[[nodiscard]] bool IsOn(PlayerSetting setting);
void SetOn(PlayerSetting setting, bool on);

}  // namespace Game::UI
