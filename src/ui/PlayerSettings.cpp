/*
 * Maps each player setting to where its state lives. Sound and music have a live state in the
 * sound system as well as a saved one, while haptics and reduced motion are read from the store
 * alone. SetOn writes both places where there are two, so that IsOn gives the same answer during
 * the run and after a restart.
 */
#include "ui/PlayerSettings.h"

#include "audio/MuteSetting.h"
#include "audio/SoundSystem.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"

namespace Game::UI {

// The match is exact and case-sensitive: "Sound" or an empty name gives no setting.
std::optional<PlayerSetting> PlayerSettingNamed(std::string_view name) {
    if (name == "sound")
        return PlayerSetting::Sound;
    if (name == "music")
        return PlayerSetting::Music;
    if (name == "haptics")
        return PlayerSetting::Haptics;
    if (name == "motion")
        return PlayerSetting::ReducedMotion;
    return std::nullopt;
}

bool IsOn(PlayerSetting setting) {
    Engine::PlayerPrefs& prefs = Engine::PlayerPrefs::Current();
    switch (setting) {
        case PlayerSetting::Sound:
            // The run's sound system holds --mute as well as the saved setting.
            return Audio::SoundSystem::Current() ? !Audio::Sounds::IsMuted()
                                                 : !Audio::ReadMuteSetting(prefs);
        case PlayerSetting::Music:
            // The running system's answer comes first; the saved flag counts only when there is no
            // sound system.
            return Audio::SoundSystem::Current() ? Audio::Sounds::IsMusicOn()
                                                 : Engine::ReadFlag(prefs, Engine::kMusicSetting);
        case PlayerSetting::Haptics:
            return Engine::ReadFlag(prefs, Engine::kHapticsSetting);
        // Leaves the switch for the return below it, which gives the function a result on every
        // path.
        case PlayerSetting::ReducedMotion:
            break;
    }
    return Engine::ReadFlag(prefs, Engine::kReducedMotionSetting);
}

void SetOn(PlayerSetting setting, bool on) {
    Engine::PlayerPrefs& prefs = Engine::PlayerPrefs::Current();
    switch (setting) {
        case PlayerSetting::Sound:
            // The setting is "on" but the audio side stores "muted", so the value is inverted in
            // both calls.
            Audio::Sounds::SetMuted(!on);
            Audio::SaveMuteSetting(prefs, !on);
            return;
        case PlayerSetting::Music:
            Audio::Sounds::SetMusicOn(on);
            Engine::SaveFlag(prefs, Engine::kMusicSetting, on);
            return;
        case PlayerSetting::Haptics:
            Engine::SaveFlag(prefs, Engine::kHapticsSetting, on);
            return;
        case PlayerSetting::ReducedMotion:
            break;
    }
    Engine::SaveFlag(prefs, Engine::kReducedMotionSetting, on);
}

}  // namespace Game::UI
