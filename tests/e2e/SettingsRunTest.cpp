#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "common/TestFiles.h"
#include "e2e/GameRunFixture.h"

// The settings panel from a script: the gear in the top band opens it, its switches flip and
// save their settings at once, the same name closes it, and while it is open the game under
// it takes no press.
namespace {

using E2eTest::GameRun;

struct SwitchRow {
    const char* name;
    const char* key;
    // The saved value after one tap from a fresh data folder.
    const char* afterOneTap;
};

class SettingsSwitch : public GameRun, public testing::WithParamInterface<SwitchRow> {};

TEST_P(SettingsSwitch, OneTapSavesTheSettingAndASecondTurnsItBack) {
    const SwitchRow& row = GetParam();
    UseShippedContent();
    const std::string tap = std::string("tap ") + row.name + "\n";
    auto result = RunScript(WriteScript("frames 5\ntap settings\n" + tap + "tap settings\n"));
    ASSERT_EQ(result.exitStatus, 0) << E2eTest::Describe(result);
    auto prefs = nlohmann::json::parse(TestSupport::ReadFile(data() / "prefs.json"));
    EXPECT_EQ(prefs.value(row.key, ""), row.afterOneTap);

    result = RunScript(WriteScript("frames 5\ntap settings\n" + tap));
    ASSERT_EQ(result.exitStatus, 0) << E2eTest::Describe(result);
    prefs = nlohmann::json::parse(TestSupport::ReadFile(data() / "prefs.json"));
    EXPECT_NE(prefs.value(row.key, ""), row.afterOneTap);
    EXPECT_FALSE(prefs.value(row.key, "").empty());
}

INSTANTIATE_TEST_SUITE_P(Panel, SettingsSwitch,
                         testing::Values(SwitchRow{"sound", "SoundMuted", "true"},
                                         SwitchRow{"music", "MusicOn", "false"},
                                         SwitchRow{"motion", "ReducedMotion", "true"}),
                         [](const testing::TestParamInfo<SwitchRow>& info) {
                             return std::string(info.param.name);
                         });

class SettingsPanel : public GameRun {};

TEST_F(SettingsPanel, VibrationIsNotOfferedOnTheDesktop) {
    UseShippedContent();
    const auto script = WriteScript("frames 5\ntap settings\ntap haptics\n");
    auto result = RunScript(script);
    EXPECT_EQ(result.exitStatus, 3) << E2eTest::Describe(result);
    EXPECT_NE(result.standardError.find("haptics"), std::string::npos) << result.standardError;
}

TEST_F(SettingsPanel, WhileOpenTheGameTakesNoPressAndClosedItPlaysOn) {
    UseShippedContent();
    // The first shipped level is won by one drag; with the panel open it is not.
    auto blocked = RunScript(
        WriteScript("wait 0.5\ntap settings\ndrag player:1 enemy:0:1\nwait 1\nexpect-state ACTION\n"
                    "tap settings\ndrag player:1 enemy:0:1\nwait 1\nexpect-state WIN\n"));
    EXPECT_EQ(blocked.exitStatus, 0) << E2eTest::Describe(blocked);
    // The mute button under the panel is out of reach too: only the panel's names answer.
    auto muteUnder = RunScript(WriteScript("frames 5\ntap settings\ntap mute\n"));
    EXPECT_EQ(muteUnder.exitStatus, 3) << E2eTest::Describe(muteUnder);
}

}  // namespace
