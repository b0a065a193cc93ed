#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/MainProcess.h"
#include "e2e/GameRunFixture.h"

namespace {

using E2eTest::Describe;
using E2eTest::GameRun;
using E2eTest::kFixtures;
using E2eTest::Lines;
using MainTest::ReadLines;

// Position of the first element equal to `wanted` at or after `from`, or the size.
size_t Find(const Lines& lines, const std::string& wanted, size_t from = 0) {
    auto at = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                        lines.end(), wanted);
    return static_cast<size_t>(at - lines.begin());
}

// One scripted run of the whole game: the content (fixture levels, or the shipped levels when
// none are named), where it starts, the extra command-line arguments, the script (a file of
// the e2e fixtures; it carries its own expect-state steps and must end with exit 0) and what
// the run must have left in the log and the output files.
struct ScriptedRun {
    const char* name;
    std::vector<std::string> levels;
    int savedIndex;
    std::vector<std::string> args;
    const char* script;
    std::function<void(const GameRun&)> check;
    // Applied to the content before the run.
    std::function<void(GameRun&)> prepare = nullptr;
};

void PrintTo(const ScriptedRun& row, std::ostream* out) {
    *out << row.name;
}

class ScriptedRules : public GameRun, public testing::WithParamInterface<ScriptedRun> {};

TEST_P(ScriptedRules, RunsToTheEndAndLeavesTheExpectedRecord) {
    const ScriptedRun& row = GetParam();
    if (row.levels.empty())
        UseShippedContent();
    else
        UseLevels(row.levels);
    if (row.prepare)
        row.prepare(*this);
    if (row.savedIndex >= 0)
        SaveLevelIndex(row.savedIndex);
    auto result = RunScript(kFixtures / row.script, row.args);
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    row.check(*this);
}

// The ads calls with this call name, parsed.
std::vector<nlohmann::json> AdsCallsNamed(const GameRun& run, const std::string& call) {
    std::vector<nlohmann::json> found;
    for (const auto& line : run.AdsCalls()) {
        auto parsed = nlohmann::json::parse(line);
        if (parsed.value("call", "") == call)
            found.push_back(parsed);
    }
    return found;
}

// The analytics events as "event ad_type result" for the advertisement events.
Lines AdEvents(const GameRun& run) {
    Lines events;
    for (const auto& line : ReadLines(run.data() / "analytics.jsonl")) {
        auto event = nlohmann::json::parse(line);
        const auto& params = event.at("params");
        if (params.contains("ad_type")) {
            events.push_back(event.at("event").get<std::string>() + " " +
                             params.at("ad_type").get<std::string>() + " " +
                             params.at("result").get<std::string>());
        }
    }
    return events;
}

const std::vector<std::string> kQuickAds = {"--ads", "load-seconds=0,ad-seconds=0"};

INSTANTIATE_TEST_SUITE_P(
    Runs, ScriptedRules,
    testing::Values(
        // Two post-fight steps that both find no enemy left: one win, one level_complete.
        ScriptedRun{
            "TwoQuickWinsCompleteTheLevelOnce",
            {"two-quick-fights", "win"},
            -1,
            {},
            "two-quick-wins.script",
            [](const GameRun& run) {
                EXPECT_EQ(run.LevelEvents(),
                          (Lines{"level_start 1", "level_complete 1", "level_start 2"}));
                EXPECT_EQ(run.States(), (Lines{"START", "ACTION", "WIN", "START", "ACTION"}));
            }},
        // A win delay still pending when the skipped-to level starts does not win that level.
        ScriptedRun{"SkipDuringTheWinDelayLeavesTheNewLevelInPlay",
                    {"win", "win"},
                    -1,
                    kQuickAds,
                    "skip-during-win-delay.script",
                    [](const GameRun& run) {
                        EXPECT_EQ(run.States(), (Lines{"START", "ACTION", "START", "ACTION"}));
                        EXPECT_EQ(run.LevelEvents(),
                                  (Lines{"level_start 1", "level_complete 1", "level_start 2"}));
                    }},
        // The winner of the lost fight still stands in the first tower: no tower change, no
        // second camera slide.
        ScriptedRun{"LostFightKeepsTheCurrentEnemyTower",
                    {"lose-first-tower"},
                    -1,
                    {},
                    "lose-first-tower.script",
                    [](const GameRun& run) {
                        EXPECT_EQ(run.CountLogLines("Current Enemy Tower Set"), 1);
                        EXPECT_EQ(run.CountLogLines("Camera is moving to a tower"), 1);
                        EXPECT_EQ(run.LevelEvents(), (Lines{"level_start 1", "level_fail 1"}));
                    }},
        // A watched rewarded video skips the level during its watch notice, so the new
        // level's start is reported before the watch.
        ScriptedRun{"WatchedRewardedVideoSkipsTheLevel",
                    {"win", "lose"},
                    -1,
                    kQuickAds,
                    "rewarded-skip.script",
                    [](const GameRun& run) {
                        EXPECT_EQ(run.LevelEvents(), (Lines{"level_start 1", "level_start 2"}));
                        const Lines events = run.AnalyticsEvents();
                        const size_t newLevel = Find(events, "level_start", 1);
                        EXPECT_LT(newLevel, Find(events, "video_ads_watch"));
                        EXPECT_EQ(run.SavedLevelIndex(), 1);
                    }},
        ScriptedRun{"FailedRewardedVideoSkipsNothing",
                    {"win", "lose"},
                    -1,
                    {"--ads", "rewarded=fail,load-seconds=0"},
                    "rewarded-skip.script",
                    [](const GameRun& run) {
                        EXPECT_EQ(run.LevelEvents(), (Lines{"level_start 1"}));
                        const Lines events = AdEvents(run);
                        EXPECT_NE(Find(events, "video_ads_started REWARDED failed"), events.size());
                        EXPECT_EQ(run.CountLogLines("Skipping level"), 0);
                        EXPECT_EQ(run.SavedLevelIndex(), 0);
                    }},
        // The binding starts the SDK with its four ad units in order and loads a standard
        // banner at the bottom; a tap on the loaded strip is a banner click.
        ScriptedRun{
            "BannerIsLoadedAtTheBottomAndClicked",
            {"win"},
            -1,
            {"--ads", "load-seconds=0"},
            "banner-click.script",
            [](const GameRun& run) {
                const auto init = AdsCallsNamed(run, "init");
                ASSERT_EQ(init.size(), 1u);
                EXPECT_EQ(init[0].at("adUnits"),
                          nlohmann::json({"rewardedVideo", "interstitial", "offerwall", "banner"}));
                const auto banner = AdsCallsNamed(run, "loadBanner");
                ASSERT_EQ(banner.size(), 1u);
                EXPECT_EQ(banner[0].at("size"), "standard");
                EXPECT_EQ(banner[0].at("position"), "bottom");
                const Lines calls = run.AdsCalls();
                ASSERT_GE(calls.size(), 3u);
                EXPECT_EQ(nlohmann::json::parse(calls[1]).at("call"), "validateIntegration");
                EXPECT_EQ(nlohmann::json::parse(calls[2]).at("call"), "loadBanner");
                const Lines events = AdEvents(run);
                EXPECT_EQ(
                    std::count(events.begin(), events.end(), "video_ads_watch BANNER clicked"), 1);
            }},
        // The gate as the assembled game feeds it: nothing at start-up nor at the first
        // level change, an interstitial at the continue into index 4 that stops the game's
        // time (the preview and the camera wait of the new level) until it is closed, and
        // nothing at a restart although the cooldown has passed.
        ScriptedRun{"InterstitialBetweenLevelsFreezesTheNewLevel",
                    {"win", "win", "win", "win", "merge-preview"},
                    2,
                    {"--ads", "load-seconds=0,ad-seconds=2"},
                    "interstitial-between-levels.script",
                    [](const GameRun& run) {
                        EXPECT_EQ(AdsCallsNamed(run, "isInterstitialReady").size(), 1u);
                        EXPECT_EQ(AdsCallsNamed(run, "showInterstitial").size(), 1u);
                        const Lines log = ReadLines(run.log());
                        const size_t started = Find(
                            log,
                            "Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, "
                            "result: success");
                        const size_t clicked =
                            Find(log,
                                 "Ad watch. Type: INTERSTITIAL, placement: on_level_complete, "
                                 "result: clicked",
                                 started);
                        ASSERT_LT(clicked, log.size());
                        EXPECT_GT(Find(log, "Camera is moving to a tower", started), clicked)
                            << "the camera waits while the interstitial plays";
                        const Lines events = AdEvents(run);
                        EXPECT_NE(Find(events, "video_ads_watch INTERSTITIAL clicked"),
                                  events.size());
                    },
                    [](GameRun& run) { run.SetInterstitialCooldown(0); }}),
    [](const testing::TestParamInfo<ScriptedRun>& info) { return info.param.name; });

// A saved profile whose userLevelAttempts is not a whole number still resumes at its index,
// and is written back with 0.
struct AttemptsText {
    const char* name;
    const char* json;
};

class UnreadAttempts : public GameRun, public testing::WithParamInterface<AttemptsText> {};

TEST_P(UnreadAttempts, KeepTheSavedLevelIndex) {
    UseShippedContent();
    SaveProfileText(std::string("{\"levelIndex\":12,\"userLevelAttempts\":") + GetParam().json +
                    "}");
    auto result = Run({"--frames", "2"});
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 13"}));
    EXPECT_EQ(SavedLevelIndex(), 12);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnreadAttempts,
                         testing::Values(AttemptsText{"Null", "null"},
                                         AttemptsText{"Fraction", "1.5"},
                                         AttemptsText{"Text", "\"x\""}),
                         [](const testing::TestParamInfo<AttemptsText>& info) {
                             return std::string(info.param.name);
                         });

// A level left by a rewarded skip around the frame in which its camera's 0.3 s wait falls due:
// the old camera never slides after the skip (the new level's own slide is 0.3 s away when the
// run ends). The offsets bracket the due frame, so the frame of the skip itself is among them.
TEST_F(GameRun, CameraOfALevelLeftAsItsWaitFallsDueStaysStill) {
    UseLevels({"win", "win"});
    for (int offset : {13, 14, 15, 16}) {
        SCOPED_TRACE("frames before the tap: " + std::to_string(offset));
        std::filesystem::remove(log());
        std::filesystem::remove_all(data());
        auto result = RunScript(
            WriteScript("frames " + std::to_string(offset) + "\ntap skip\nframes 3\n"), kQuickAds);
        ASSERT_EQ(result.exitStatus, 0) << Describe(result);
        const Lines log = ReadLines(this->log());
        const size_t skipped = Find(log, "Skipping level");
        ASSERT_LT(skipped, log.size());
        EXPECT_EQ(Find(log, "Camera is moving to a tower", skipped), log.size());
    }
}

}  // namespace
