#include "app/GameProfile.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace Game {

namespace {

// Reads one optional whole-number member; false when it is present with another type or
// does not fit a 32-bit signed integer.
bool ReadInt(const nlohmann::json& object, const char* name, std::int32_t& target) {
    const auto found = object.find(name);
    if (found == object.end())
        return true;
    if (!found->is_number_integer())
        return false;
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return false;
        target = static_cast<std::int32_t>(value);
        return true;
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    target = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

GameProfileReading ReadGameProfile(const std::string& text) {
    if (text.empty())
        return {};
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return {nullptr, "not valid JSON"};
    if (!json.is_object())
        return {nullptr, "not a JSON object"};
    auto profile = std::make_shared<GameProfile>();
    if (!ReadInt(json, "levelIndex", profile->levelIndex)) {
        return {nullptr, "levelIndex is not a 32-bit whole number"};
    }
    // userLevelAttempts is never read: whatever it holds, it is written back as 0.
    if (profile->levelIndex < 0)
        return {nullptr, "levelIndex is negative"};
    return {profile, ""};
}

std::string RenderGameProfile(const GameProfile& profile) {
    nlohmann::ordered_json json;
    json["levelIndex"] = profile.levelIndex;
    json["userLevelAttempts"] = profile.userLevelAttempts;
    return json.dump();
}

std::shared_ptr<GameProfile> LoadStoredGameProfile(Engine::PlayerPrefs& prefs) {
    const std::string text = prefs.GetString(kGameProfileKey, "");
    auto reading = ReadGameProfile(text);
    if (!reading.problem.empty()) {
        // Kept before the first save overwrites the profile, so the text can still be
        // recovered by hand.
        prefs.SetString(kUnreadableGameProfileKey, text);
        Engine::ReportDiagnostic(std::string("saved \"") + kGameProfileKey + "\" is unreadable (" +
                                 reading.problem +
                                 "); starting at level index 0, the text is kept under \"" +
                                 kUnreadableGameProfileKey + "\"");
    }
    return reading.profile;
}

void StoreGameProfile(Engine::PlayerPrefs& prefs, const GameProfile& profile) {
    prefs.SetString(kGameProfileKey, RenderGameProfile(profile));
    prefs.Save();
}

}  // namespace Game
