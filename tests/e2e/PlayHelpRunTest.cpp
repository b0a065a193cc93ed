#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/MainProcess.h"
#include "e2e/GameRunFixture.h"

namespace {

using E2eTest::Describe;
using E2eTest::GameRun;
using E2eTest::Lines;
using TestSupport::ReadLines;

// The ads binding's calls of one name, in order, as the SDK stand-in wrote them.
std::vector<nlohmann::json> CallsNamed(const GameRun& run, const std::string& name) {
    std::vector<nlohmann::json> calls;
    for (const auto& line : ReadLines(run.data() / "sdk-calls.jsonl")) {
        auto call = nlohmann::json::parse(line);
        if (call.value("sdk", "") == "ads" && call.value("call", "") == name)
            calls.push_back(call);
    }
    return calls;
}

// The top band's retry starts the level again at once: no loss is reported and no
// interstitial comes between, even where Try again would show one.
TEST_F(GameRun, RetryRestartsTheLevelAtOnce) {
    UseLevels({"merge"});
    SetInterstitialCooldown(0);
    SaveLevelIndex(3);
    auto result = RunScript(
        WriteScript("wait 0.5\ndrag player:2 player:1\ntap retry\nexpect-state ACTION\nwait 0.5\n"
                    "drag player:2 player:1\ndrag player:1 enemy:0:1\nwait 1\nexpect-state WIN\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(States(), (Lines{"START", "ACTION", "START", "ACTION", "WIN"}));
    EXPECT_EQ(LevelEvents(),
              (Lines{"level_start 4", "level_retry 4", "level_start 4", "level_complete 4"}));
    EXPECT_TRUE(CallsNamed(*this, "showInterstitial").empty());
}

// The ads binding is told of each pause and resume of the application, in order; a run
// without one tells it nothing.
TEST_F(GameRun, TheAdsBindingHearsPausesAndResumes) {
    UseLevels({"win"});
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused once" : "never paused");
        auto result = RunScript(
            WriteScript(paused ? "wait 0.5\npause\nframes 10\nresume\nframes 2\n" : "wait 0.5\n"));
        ASSERT_EQ(result.exitStatus, 0) << Describe(result);
        std::vector<bool> heard;
        for (const auto& call : CallsNamed(*this, "onApplicationPause"))
            heard.push_back(call.at("paused") == true);
        EXPECT_EQ(heard, paused ? (std::vector<bool>{true, false}) : std::vector<bool>{});
    }
}

}  // namespace
