#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/BaseDisposable.h"

namespace Engine {
class PlayerPrefs;
}

namespace Game {

// The saved progress: the index of the level being played, counted over the whole play
// history. It owns nothing; it is a disposable record so that it follows the ownership rules
// of everything else.
class GameProfile final : public Orbant::Framework::BaseDisposable {
public:
    std::int32_t levelIndex = 0;
    // Always written as 0 and never read.
    std::int32_t userLevelAttempts = 0;
};

// The key of the key-value store that holds the profile.
inline constexpr const char* kGameProfileKey = "GameProfile";
// Where a stored profile that cannot be read is kept, so that it is not lost when the next
// save overwrites the profile.
inline constexpr const char* kUnreadableGameProfileKey = "GameProfile.unreadable";

// The outcome of reading a stored profile text.
struct GameProfileReading {
    // The record read; null for an empty text or an unreadable one.
    std::shared_ptr<GameProfile> profile;
    // Why the text was refused ("not valid JSON", ...); empty when it was read or empty.
    std::string problem;
};

// Reads a stored profile: members are matched by name, a missing member leaves 0 and other
// members, userLevelAttempts among them, are ignored. Text that is not a JSON object, a
// levelIndex that is not a 32-bit whole number, or a negative levelIndex is refused.
[[nodiscard]] GameProfileReading ReadGameProfile(const std::string& text);

// The compact stored form, {"levelIndex":N,"userLevelAttempts":0}.
[[nodiscard]] std::string RenderGameProfile(const GameProfile& profile);

// Reads the profile stored under kGameProfileKey; null when nothing is stored or the stored
// text cannot be read. Unreadable text is kept under kUnreadableGameProfileKey (in memory
// until the next save writes both) and reported in one line on standard error.
[[nodiscard]] std::shared_ptr<GameProfile> LoadStoredGameProfile(Engine::PlayerPrefs& prefs);

// Stores the profile under kGameProfileKey and writes the store to disk at once.
void StoreGameProfile(Engine::PlayerPrefs& prefs, const GameProfile& profile);

}  // namespace Game
