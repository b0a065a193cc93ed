#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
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

// The shipped content playing only the given shipped level.
void UseShippedLevel(GameRun& run, const std::string& file) {
    run.UseShippedContent();
    auto provider =
        nlohmann::ordered_json::parse(TestSupport::ReadFile(run.content() / "content.json"));
    provider["levels"] = nlohmann::ordered_json::array({"levels/" + file});
    TestSupport::WriteFile(run.content() / "content.json", provider.dump(2));
}

// The debug log's hint lines, in order, without their "Hint: " (as drag arguments).
void ReadHintMoves(const GameRun& run, Lines& moves) {
    for (const auto& line : ReadLines(run.log())) {
        if (line.starts_with("Hint: ")) {
            const std::size_t arrow = line.find(" -> ");
            ASSERT_NE(arrow, std::string::npos) << line;
            moves.push_back(line.substr(6, arrow - 6) + " " + line.substr(arrow + 4));
        }
    }
}

Lines HintMoves(const GameRun& run) {
    Lines moves;
    ReadHintMoves(run, moves);
    return moves;
}

struct HintRow {
    std::string level;
    int par;
};

class GameRunHints : public GameRun, public testing::WithParamInterface<HintRow> {};

// Asking for a hint before every move and playing what it shows wins the level in par moves:
// each hint is the next move of a shortest winning line from the position as it stands.
TEST_P(GameRunHints, PlayingEveryHintWinsInPar) {
    UseShippedLevel(*this, GetParam().level);
    // Long enough for a level's camera preview to end.
    std::string script = "wait 4\nexpect-state ACTION\n";
    Lines played;
    for (int move = 0; move < GetParam().par; ++move) {
        SCOPED_TRACE("move " + std::to_string(move + 1));
        auto result = RunScript(WriteScript(script + "tap hint\nframes 1\n"));
        ASSERT_EQ(result.exitStatus, 0) << Describe(result);
        const Lines hints = HintMoves(*this);
        ASSERT_EQ(hints.size(), played.size() + 1) << "one hint line per hint asked";
        EXPECT_EQ(CountLogLines("No winning line left"), 0);
        played.push_back(hints.back());
        script += "tap hint\nframes 1\ndrag " + hints.back() + "\nwait 0.3\n";
        // Each run starts afresh on the same level.
        std::filesystem::remove_all(data());
        std::filesystem::remove(log());
    }
    auto result = RunScript(WriteScript(script + "wait 0.5\nexpect-state WIN\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    const Lines events = AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "hint_shown"), GetParam().par);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameRunHints,
                         testing::Values(HintRow{"001.json", 1}, HintRow{"011.json", 3},
                                         HintRow{"010.json", 2}),
                         [](const auto& info) { return "Level" + info.param.level.substr(0, 3); });

// Level 11's bottom soldier taking the first enemy strands the other one behind the camera:
// the game says once that no winning line is left, shows the panel, and a hint then shows no
// move; the panel's retry starts the level again.
TEST_F(GameRun, LevelElevensStrandedSoldierIsToldAndRetried) {
    UseShippedLevel(*this, "011.json");
    auto result = RunScript(
        WriteScript("wait 0.5\ndrag player:1 enemy:0:1\nwait 1\ntap hint\nframes 2\ntap retry\n"
                    "expect-state ACTION\nwait 0.5\ndrag player:2 player:1\nwait 0.5\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(CountLogLines("No winning line left"), 1);
    EXPECT_TRUE(HintMoves(*this).empty());
    EXPECT_EQ(LevelEvents(),
              (Lines{"level_start 1", "level_stuck 1", "level_retry 1", "level_start 1"}))
        << "the merge after the retry leaves a line: nothing more is said";
}

// A paid hint on level 11, where the first hint is the merge player:1 -> player:2 and the
// bottom soldier taking the first enemy strands the other: the ads stand-in as the row sets it,
// the script, and what the run leaves behind.
struct PaidHintRow {
    const char* name;
    const char* ads;
    const char* script;
    // The hint line, or empty when none may be written.
    const char* hint;
    // The rewarded video's analytics, as "event result", in order.
    Lines videoEvents;
    bool stuck = false;
};

void PrintTo(const PaidHintRow& row, std::ostream* out) {
    *out << row.name;
}

class GameRunPaidHint : public GameRun, public testing::WithParamInterface<PaidHintRow> {};

// Where hints cost a rewarded video, the hint shows only once one has been watched to its
// reward, under a placement of its own that skips nothing; without a video, or with one that
// cannot be played, no hint shows; a level already lost asks for no video at all.
TEST_P(GameRunPaidHint, ShowsTheHintOnlyForAWatchedVideo) {
    const PaidHintRow& row = GetParam();
    UseShippedLevel(*this, "011.json");
    auto provider =
        nlohmann::ordered_json::parse(TestSupport::ReadFile(content() / "content.json"));
    provider["settings"]["hints"]["rewardedAd"] = true;
    TestSupport::WriteFile(content() / "content.json", provider.dump(2));

    auto result = RunScript(WriteScript(row.script), {"--ads", row.ads});
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    const std::string hint = row.hint;
    EXPECT_EQ(HintMoves(*this), hint.empty() ? Lines{} : Lines{hint});
    EXPECT_EQ(CountLogLines("Skipping level"), 0);
    EXPECT_EQ(CountLogLines("No winning line left"), row.stuck ? 1 : 0);
    EXPECT_EQ(CallsNamed(*this, "isRewardedVideoAvailable").size(), row.stuck ? 0u : 1u);

    Lines videoEvents;
    Lines events;
    for (const auto& line : ReadLines(data() / "analytics.jsonl")) {
        const auto event = nlohmann::json::parse(line);
        const std::string name = event.at("event").get<std::string>();
        events.push_back(name);
        const auto& params = event.at("params");
        if (params.value("ad_type", "") != "REWARDED")
            continue;
        EXPECT_EQ(params.at("placement"), "hint") << line;
        videoEvents.push_back(name + " " + params.at("result").get<std::string>());
    }
    EXPECT_EQ(videoEvents, row.videoEvents);
    const auto shown = std::find(events.begin(), events.end(), "hint_shown");
    EXPECT_EQ(shown != events.end(), !hint.empty());
    if (shown != events.end()) {
        EXPECT_LT(std::find(events.begin(), events.end(), "video_ads_watch"), shown)
            << "the hint waits for the reward";
    }
    EXPECT_EQ(States(), (Lines{"START", "ACTION"})) << "the level stays in play";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GameRunPaidHint,
    testing::Values(PaidHintRow{"Watched",
                                "load-seconds=0,ad-seconds=1",
                                "wait 0.5\ntap hint\nframes 3\nwait 1.2\ntap ad-close\nframes 2\n",
                                "player:1 player:2",
                                {"video_ads_available success", "video_ads_started success",
                                 "video_ads_watch watched"}},
                    PaidHintRow{"NoVideo",
                                "rewarded=none,load-seconds=0",
                                "wait 0.5\ntap hint\nframes 3\nwait 1\n",
                                "",
                                {"video_ads_available not_available"}},
                    PaidHintRow{"VideoFails",
                                "rewarded=fail,load-seconds=0",
                                "wait 0.5\ntap hint\nframes 3\nwait 1\n",
                                "",
                                {"video_ads_available success", "video_ads_started failed"}},
                    PaidHintRow{"Stuck",
                                "load-seconds=0",
                                "wait 0.5\ndrag player:1 enemy:0:1\ntap hint\nframes 3\nwait 1\n",
                                "",
                                {},
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// Drags that follow each other at once: the unit gliding home after a refused drop, and the
// winner still standing aside after a fight, are picked up by the very next drag from their
// floor.
TEST_F(GameRun, ADragRightAfterADropFindsItsUnit) {
    UseLevels({"refuse-then-fight"});
    auto result =
        RunScript(WriteScript("wait 0.5\ndrag player:1 enemy:0:1\ndrag player:1 enemy:0:2\n"
                              "drag enemy:0:2 enemy:0:3\nwait 0.5\n"));
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(CountLogLines("The units have different types. Replacement didn't happen"), 1);
    EXPECT_EQ(CountLogLines("Fight Start"), 2) << "both fights were played";
    EXPECT_EQ(CountLogLines("GAMEOVER"), 0);
}

}  // namespace
