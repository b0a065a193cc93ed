/*
 * Checks how a game profile turns into JSON text and back, first on bare strings and then through
 * a PlayerPrefs store. The rendering and storing tests compare exact text, so a change of member
 * order or spacing shows up here. The parameterised suite at the end feeds the loader texts it has
 * to refuse and checks the outcome as a whole: no profile, a copy under a second key and one line
 * on stderr.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameProfile.h"
#include "engine/storage/Prefs.h"

namespace {

using Game::kGameProfileKey;
using Game::kUnreadableGameProfileKey;

TEST(GameProfile, RendersCompactJsonInMemberOrder) {
    Game::GameProfile profile;
    profile.levelIndex = 12;
    EXPECT_EQ(Game::RenderGameProfile(profile), R"({"levelIndex":12,"userLevelAttempts":0})");
}

TEST(GameProfile, ReadsMembersByNameAndIgnoresOthers) {
    const auto reading =
        Game::ReadGameProfile(R"({ "userLevelAttempts": 4, "theme": "dark", "levelIndex": 9 })");
    ASSERT_NE(reading.profile, nullptr);
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.profile->levelIndex, 9);
    // Rendering writes this member but reading skips it, so the 4 in the text is dropped and the
    // field keeps 0.
    EXPECT_EQ(reading.profile->userLevelAttempts, 0) << "the game never reads it";

    const auto empty = Game::ReadGameProfile("{}");
    ASSERT_NE(empty.profile, nullptr);
    EXPECT_EQ(empty.profile->levelIndex, 0);

    // Empty text gives null with no problem, unlike a broken text, so a null profile alone does
    // not mean that the text was bad.
    const auto nothing = Game::ReadGameProfile("");
    EXPECT_EQ(nothing.profile, nullptr);
    EXPECT_EQ(nothing.problem, "");
}

TEST(GameProfile, StoringWritesTheProfileKey) {
    Engine::PlayerPrefs prefs;
    Game::GameProfile profile;
    profile.levelIndex = 3;
    profile.userLevelAttempts = 5;
    Game::StoreGameProfile(prefs, profile);
    EXPECT_EQ(prefs.GetString(kGameProfileKey), R"({"levelIndex":3,"userLevelAttempts":5})");
}

TEST(GameProfile, AValidStoredProfileIsReadWithoutComplaint) {
    Engine::PlayerPrefs prefs;
    prefs.SetString(kGameProfileKey, R"({"levelIndex":41,"userLevelAttempts":0})");
    testing::internal::CaptureStderr();
    const auto profile = Game::LoadStoredGameProfile(prefs);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->levelIndex, 41);
    EXPECT_FALSE(prefs.HasKey(kUnreadableGameProfileKey));
}

// A stored text that cannot be used as a profile, and the reason given for it.
struct BadProfile {
    std::string name;
    std::string text;
    std::string problem;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadProfile.
void PrintTo(const BadProfile& bad, std::ostream* out) {
    *out << bad.name;
}

class UnreadableProfile : public testing::TestWithParam<BadProfile> {};

TEST_P(UnreadableProfile, IsKeptAsideAndReported) {
    Engine::PlayerPrefs prefs;
    prefs.SetString(kGameProfileKey, GetParam().text);

    testing::internal::CaptureStderr();
    const auto profile = Game::LoadStoredGameProfile(prefs);
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(profile, nullptr);
    EXPECT_EQ(prefs.GetString(kUnreadableGameProfileKey), GetParam().text);
    // The refused text is copied, not moved: it stays under the profile key too.
    EXPECT_EQ(prefs.GetString(kGameProfileKey), GetParam().text);
    EXPECT_EQ(diagnostic, "saved \"GameProfile\" is unreadable (" + GetParam().problem +
                              "); starting at level index 0, the text is kept under "
                              "\"GameProfile.unreadable\"\n");
}

// 4294967296 is 2 to the power 32: cut to 32 bits it would become 0 and pass for a real index. −1
// does fit 32 bits, so it is refused for a reason of its own. Each name becomes part of a test
// name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    StoredTexts, UnreadableProfile,
    testing::Values(BadProfile{"NotJson", R"({"levelIndex":3)", "not valid JSON"},
                    BadProfile{"Array", "[3, 0]", "not a JSON object"},
                    BadProfile{"BareNumber", "7", "not a JSON object"},
                    BadProfile{"IndexAsText", R"({"levelIndex":"3"})",
                               "levelIndex is not a 32-bit whole number"},
                    BadProfile{"FractionalIndex", R"({"levelIndex":2.5})",
                               "levelIndex is not a 32-bit whole number"},
                    BadProfile{"IndexBeyond32Bits", R"({"levelIndex":4294967296})",
                               "levelIndex is not a 32-bit whole number"},
                    BadProfile{"NegativeIndex", R"({"levelIndex":-1,"userLevelAttempts":0})",
                               "levelIndex is negative"}),
    [](const testing::TestParamInfo<BadProfile>& info) { return info.param.name; });

}  // namespace
