/*
 * Translates between a setting's on/off value and its stored text; reading never reports a
 * malformed entry, which is left to a separate call.
 */
#include "engine/storage/FlagSetting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace Engine {

bool ReadFlag(const PlayerPrefs& prefs, FlagSetting setting) {
    const std::string key(setting.key);
    if (!prefs.HasKey(key))
        return setting.fallback;
    const std::string value = prefs.GetString(key);
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    // The match is exact: "True" or "1" ends here, so for MusicOn it reads as true and for
    // ReducedMotion as false.
    return setting.fallback;
}

void ReportBadFlag(const PlayerPrefs& prefs, FlagSetting setting) {
    const std::string key(setting.key);
    // Without this, a missing key would read as "" and be reported as malformed.
    if (!prefs.HasKey(key))
        return;
    const std::string value = prefs.GetString(key);
    if (value != "true" && value != "false") {
        ReportDiagnostic("prefs.json: " + key + ": '" + value +
                         "' is not true or false; it reads as " +
                         (setting.fallback ? "true" : "false"));
    }
}

void SaveFlag(PlayerPrefs& prefs, FlagSetting setting, bool value) {
    prefs.SetString(std::string(setting.key), value ? "true" : "false");
    prefs.Save();
}

}  // namespace Engine
