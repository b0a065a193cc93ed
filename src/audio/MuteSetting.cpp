/*
 * Keeps the mute choice as text in the preferences store. Reading changes nothing there, so an
 * unrecognised entry stays until a save replaces it.
 */
#include "audio/MuteSetting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace Audio {

bool ReadMuteSetting(const Engine::PlayerPrefs& prefs) {
    const std::string key(kMuteSettingKey);
    if (!prefs.HasKey(key))
        return false;
    const std::string value = prefs.GetString(key);
    if (value == "true")
        return true;
    // The match is exact, so "True" or "1" is reported here and reads as unmuted.
    if (value != "false") {
        Engine::ReportDiagnostic("prefs.json: " + key + ": '" + value +
                                 "' is not true or false; the sound stays on");
    }
    return false;
}

void SaveMuteSetting(Engine::PlayerPrefs& prefs, bool muted) {
    prefs.SetString(std::string(kMuteSettingKey), muted ? "true" : "false");
    prefs.Save();
}

}  // namespace Audio
