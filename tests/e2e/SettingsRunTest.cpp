#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// Motion is the look alone: a run with it reduced writes the same log, analytics and SDK
// calls, line for line, as one with it in full, through fights, a win with its stars leaving
// for the next level as it slides in, a floor lost and gained while the fighters still close
// in, a level retried and played at once while its towers slide in, a loss and its screen
// leaving, and the level list and the settings panel opening and leaving.
TEST_F(SettingsPanel, ReducedMotionLeavesEveryOutputAsItWas) {
    UseShippedContent();
    const auto script = WriteScript(
        "wait 0.5\ndrag player:1 enemy:0:1\nwait 1.5\ntap continue\nwait 1\n"
        "drag player:1 enemy:0:1\nwait 0.1\ndrag enemy:0:1 enemy:0:2\nwait 1.5\n"
        "tap continue\nwait 5.5\ntap ad-close\nwait 1\n"
        "tap retry\ndrag player:1 enemy:0:1\nwait 1\ntap restart\nwait 1\n"
        "tap levels\nframes 3\ntap levels\ntap settings\ntap settings\nwait 2\n");
    std::vector<std::vector<std::string>> outputs[2];
    for (const bool reduced : {false, true}) {
        std::filesystem::remove_all(data());
        TestSupport::WriteFile(data() / "prefs.json", std::string("{\"ReducedMotion\":\"") +
                                                          (reduced ? "true" : "false") + "\"}");
        auto result = RunScript(script);
        ASSERT_EQ(result.exitStatus, 0) << E2eTest::Describe(result);
        auto& kept = outputs[reduced ? 1 : 0];
        kept.push_back(TestSupport::ReadLines(log()));
        kept.push_back(TestSupport::ReadLines(data() / "analytics.jsonl"));
        kept.push_back(TestSupport::ReadLines(data() / "sdk-calls.jsonl"));
        std::filesystem::remove(log());
    }
    ASSERT_GT(outputs[0][0].size(), 10U);
    // The run went where the script means it to: three levels, a retry and a loss.
    const auto& analytics = outputs[0][1];
    EXPECT_NE(std::find(analytics.begin(), analytics.end(),
                        R"({"event":"level_complete","params":{"level":2}})"),
              analytics.end());
    EXPECT_NE(std::find(analytics.begin(), analytics.end(),
                        R"({"event":"level_fail","params":{"level":3}})"),
              analytics.end());
    EXPECT_EQ(outputs[0][0], outputs[1][0]) << "debug log";
    EXPECT_EQ(outputs[0][1], outputs[1][1]) << "analytics";
    EXPECT_EQ(outputs[0][2], outputs[1][2]) << "sdk calls";
}

}  // namespace
