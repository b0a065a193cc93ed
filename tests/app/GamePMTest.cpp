#include <gtest/gtest.h>

#include <malloc.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GamePM.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"

namespace {

using Game::GamePM;
using GameData::GameState;
using Orbant::Ads::AdCallbackInfo;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveEvent;
using Orbant::Reactive::ReactiveTrigger;

// The game flow with the game entity's channels, and a stand-in for the level that the game
// entity would build: like the real level rules it asks for the preview or for play as soon
// as it is built.
class GameFlow {
public:
    GameFlow(const std::vector<bool>& previewFlags, int savedIndex) {
        for (bool preview : previewFlags) {
            auto level = std::make_unique<GameData::LevelInfo>();
            level->showPreview = preview;
            content.levels.push_back(std::move(level));
        }
        levelIndex->SetValue(savedIndex);

        GamePM::Ctx ctx;
        ctx.nextLevel = nextLevel;
        ctx.levelIndex = levelIndex;
        ctx.gameState = gameState;
        ctx.onWin = onWin;
        ctx.onLoss = onLoss;
        ctx.onStartCalled = onStartCalled;
        ctx.onContinueCalled = onContinueCalled;
        ctx.onRestartCalled = onRestartCalled;
        ctx.onSkipLevelCalled = onSkipLevelCalled;
        ctx.onRewardedAdRequested = onRewardedAdRequested;
        ctx.onAdWatched = onAdWatched;
        ctx.onPreviewRequested = onPreviewRequested;
        ctx.contentProvider = &content;
        ctx.onLevelChosen = onLevelChosen;
        ctx.onDailyLevelChosen = onDailyLevelChosen;
        ctx.furthestLevelIndex = furthestIndex;
        pm = std::make_shared<GamePM>(std::move(ctx));

        rewardedRequests = onRewardedAdRequested->Subscribe([this] { ++rewardedRequestCount; });
        // Subscribed after the game flow, as the game entity does, so the remembered first
        // level arrives here at once.
        levelBuilds =
            nextLevel->Subscribe([this](const GameData::LevelInfo* level) { Build(level); });
    }

    // A test that has already disposed the flow gets here with a second Dispose.
    ~GameFlow() { pm->Dispose(); }

    // Positions in the level list of every level built, in order.
    std::vector<int> BuiltPositions() const {
        // Levels are matched by address, so two levels with equal flags stay distinct and a
        // rebuilt level appears twice: a restart at position 1 gives {1, 1}.
        std::vector<int> positions;
        for (const auto* level : built) {
            for (size_t i = 0; i < content.levels.size(); ++i) {
                if (content.levels[i].get() == level)
                    positions.push_back(static_cast<int>(i));
            }
        }
        return positions;
    }

    void Watch(AdCallbackInfo::AdType type, const std::string& result,
               const std::string& placement = "") {
        auto info = std::make_shared<AdCallbackInfo>();
        info->adType = type;
        info->result = result;
        info->placement = placement;
        onAdWatched->Notify(info);
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Frame();
    }

    // Declared first and so destroyed last, after the flow and the channels that may still have
    // timers running on it.
    Engine::Runtime runtime{{.contentDir = STACKSIEGE_FIXTURES_DIR, .dataDir = std::nullopt},
                            Engine::ComponentRegistry::WithEngineComponents()};
    std::shared_ptr<Engine::DebugLogCapture> log = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog logRoute{log};

    GameData::ContentProvider content;
    std::shared_ptr<ReactiveEvent<const GameData::LevelInfo*>> nextLevel =
        std::make_shared<ReactiveEvent<const GameData::LevelInfo*>>();
    std::shared_ptr<ObservableValue<int>> levelIndex = std::make_shared<ObservableValue<int>>(0);
    std::shared_ptr<ObservableValue<GameState>> gameState =
        std::make_shared<ObservableValue<GameState>>(GameState::START);
    std::shared_ptr<ReactiveTrigger> onWin = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onLoss = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onStartCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onContinueCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onRestartCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onSkipLevelCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onRewardedAdRequested = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveEvent<Orbant::Ads::AdCallbackInfoPtr>> onAdWatched =
        std::make_shared<ReactiveEvent<Orbant::Ads::AdCallbackInfoPtr>>();
    std::shared_ptr<ReactiveTrigger> onPreviewRequested = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveEvent<int>> onLevelChosen = std::make_shared<ReactiveEvent<int>>(0);
    std::shared_ptr<ReactiveEvent<const GameData::LevelInfo*>> onDailyLevelChosen =
        std::make_shared<ReactiveEvent<const GameData::LevelInfo*>>(nullptr);
    std::shared_ptr<ObservableValue<int>> furthestIndex = std::make_shared<ObservableValue<int>>(0);

    std::shared_ptr<GamePM> pm;
    std::vector<const GameData::LevelInfo*> built;
    int rewardedRequestCount = 0;

private:
    // Runs inside the channel's own notification, so the answer arrives while the flow is still
    // naming the level. The flow must cope with being called back at that point.
    void Build(const GameData::LevelInfo* level) {
        // The channel's initial value is no level, as the game entity also treats it.
        if (!level)
            return;
        // Recorded before the answer is sent, so the list stays in build order even if the answer
        // led to another level.
        built.push_back(level);
        if (level->showPreview) {
            onPreviewRequested->Notify();
        } else {
            onStartCalled->Notify();
        }
    }

    Orbant::Framework::DisposablePtr rewardedRequests;
    Orbant::Framework::DisposablePtr levelBuilds;
};

TEST(GamePM, StartsWithTheLevelOfTheSavedIndexModuloTheList) {
    GameFlow flow({false, false, true, false, false}, 7);

    // 7 modulo 5 is 2, and position 2 is the only level with a preview, so the state below
    // confirms the same choice. The index itself stays 7.
    EXPECT_EQ(flow.BuiltPositions(), std::vector<int>{2});
    EXPECT_EQ(flow.levelIndex->Value(), 7);
    EXPECT_EQ(flow.gameState->Value(), GameState::PREVIEW);
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
}

TEST(GamePM, FreshStartOfALevelWithoutPreviewLogsStartThenAction) {
    GameFlow flow({false}, 0);
    EXPECT_EQ(flow.log->lines, (std::vector<std::string>{"START", "ACTION"}));
}

// One run of the state machine: the levels' preview flags, the saved index, the events in
// order (with "expect:STATE" checkpoints), and what must hold at the end.
struct FlowCase {
    std::string name;
    std::vector<bool> previews;
    int savedIndex;
    // Besides channel events these may be "frames:N", which lets time pass, or "freeze", which
    // stops game time.
    std::vector<std::string> events;
    GameState finalState;
    int finalIndex;
    std::vector<int> builtPositions;
    // Counts requests for an advertisement, not advertisements watched: "rewarded" without a
    // "skip" before it leaves this at 0.
    int rewardedRequests;
    std::vector<std::string> log;
};

void PrintTo(const FlowCase& flowCase, std::ostream* out) {
    *out << flowCase.name;
}

void Play(GameFlow& flow, const std::string& event) {
    using AdType = AdCallbackInfo::AdType;
    if (event == "win") {
        flow.onWin->Notify();
    } else if (event == "loss") {
        flow.onLoss->Notify();
    } else if (event == "continue") {
        flow.onContinueCalled->Notify();
    } else if (event == "restart") {
        flow.onRestartCalled->Notify();
    } else if (event == "skip") {
        flow.onSkipLevelCalled->Notify();
    } else if (event == "play") {
        flow.onStartCalled->Notify();
    } else if (event == "rewarded") {
        flow.Watch(AdType::REWARDED, "watched", Orbant::Ads::kLevelSkipPlacement);
    } else if (event == "rewarded-for-hint") {
        flow.Watch(AdType::REWARDED, "watched", Orbant::Ads::kHintPlacement);
    } else if (event == "interstitial") {
        flow.Watch(AdType::INTERSTITIAL, "clicked");
    } else if (event == "banner") {
        flow.Watch(AdType::BANNER, "clicked");
    } else if (event == "freeze") {
        Engine::Time::SetTimeScale(0);
    } else if (event.rfind("frames:", 0) == 0) {
        flow.RunFrames(std::stoi(event.substr(7)));
    } else if (event.rfind("expect:", 0) == 0) {
        EXPECT_EQ(GameData::ToString(flow.gameState->Value()), event.substr(7)) << "at " << event;
    } else {
        FAIL() << "unknown event " << event;
    }
}

class GameFlowTable : public testing::TestWithParam<FlowCase> {};

// Plays a case's events, then checks everything at once. For win, loss and 24 frames: the win only
// starts its delay, the loss sets GAMEOVER at once, 12 frames (0.2 s) change nothing, and the next
// 12 pass 0.3 s and set WIN. The log is then GAMEOVER, WIN.
TEST_P(GameFlowTable, FollowsTheStateMachine) {
    const FlowCase& flowCase = GetParam();
    GameFlow flow(flowCase.previews, flowCase.savedIndex);
    // Drops the lines the constructor caused, so a case lists only what its own events log.
    flow.log->lines.clear();
    for (const auto& event : flowCase.events)
        Play(flow, event);

    EXPECT_EQ(flow.gameState->Value(), flowCase.finalState);
    // The index counts on past the end of the list. Starting at 2 with three levels, one continue
    // gives index 3, and 3 modulo 3 builds position 0.
    EXPECT_EQ(flow.levelIndex->Value(), flowCase.finalIndex);
    EXPECT_EQ(flow.BuiltPositions(), flowCase.builtPositions);
    EXPECT_EQ(flow.rewardedRequestCount, flowCase.rewardedRequests);
    EXPECT_EQ(flow.log->lines, flowCase.log);
}

// The largest index, 2147483647, is position 2 in a list of five. Adding one to it would overflow,
// so the flow goes on from the position instead: the next level is position 3 and the index
// becomes 3, which keeps the play order.
constexpr int kMaxIndex = std::numeric_limits<int>::max();

// 12 frames are 0.2 s of game time, 24 frames 0.4 s: before and after the 0.3 s win delay.
INSTANTIATE_TEST_SUITE_P(
    Events, GameFlowTable,
    testing::Values(
        FlowCase{"ContinueBuildsTheNextLevel",
                 {false, true},
                 0,
                 {"continue"},
                 GameState::PREVIEW,
                 1,
                 {0, 1},
                 0,
                 {"START", "PREVIEW"}},
        FlowCase{"ContinueAfterTheLastLevelWraps",
                 {false, false, false},
                 2,
                 {"continue"},
                 GameState::ACTION,
                 3,
                 {2, 0},
                 0,
                 {"START", "ACTION"}},
        FlowCase{"RestartRebuildsTheSameLevel",
                 {false, false},
                 1,
                 {"loss", "restart"},
                 GameState::ACTION,
                 1,
                 {1, 1},
                 0,
                 {"GAMEOVER", "START", "ACTION"}},
        FlowCase{
            "PreviewEndsInPlay", {true}, 0, {"play"}, GameState::ACTION, 0, {0}, 0, {"ACTION"}},
        FlowCase{"SkipButtonOnlyAsksForAnAdvertisement",
                 {false, false},
                 0,
                 {"skip"},
                 GameState::ACTION,
                 0,
                 {0},
                 1,
                 {}},
        FlowCase{"WatchedRewardedSkipsTheLevel",
                 {false, false},
                 0,
                 {"skip", "rewarded"},
                 GameState::ACTION,
                 1,
                 {0, 1},
                 1,
                 {"Skipping level", "START", "ACTION"}},
        // The video a paid hint plays pays for the hint and nothing else.
        FlowCase{"VideoWatchedForAHintSkipsNothing",
                 {false, false},
                 0,
                 {"rewarded-for-hint"},
                 GameState::ACTION,
                 0,
                 {0},
                 0,
                 {}},
        FlowCase{"WatchedInterstitialChangesNothing",
                 {false, false},
                 0,
                 {"interstitial"},
                 GameState::ACTION,
                 0,
                 {0},
                 0,
                 {}},
        FlowCase{"ClickedBannerChangesNothing",
                 {false, false},
                 0,
                 {"banner"},
                 GameState::ACTION,
                 0,
                 {0},
                 0,
                 {}},
        FlowCase{
            "LossIsImmediate", {false}, 0, {"loss"}, GameState::GAMEOVER, 0, {0}, 0, {"GAMEOVER"}},
        FlowCase{"WinWaitsForTheDelay",
                 {false},
                 0,
                 {"win", "frames:12", "expect:ACTION", "frames:12"},
                 GameState::WIN,
                 0,
                 {0},
                 0,
                 {"WIN"}},
        FlowCase{"WinThenLossShowsGameOverThenWin",
                 {false},
                 0,
                 {"win", "loss", "expect:GAMEOVER", "frames:12", "expect:GAMEOVER", "frames:12"},
                 GameState::WIN,
                 0,
                 {0},
                 0,
                 {"GAMEOVER", "WIN"}},
        FlowCase{"TwoWinsSetWinOnce",
                 {false},
                 0,
                 {"win", "frames:6", "win", "frames:30"},
                 GameState::WIN,
                 0,
                 {0},
                 0,
                 {"WIN"}},
        // A win delay belongs to the level that was won: a level named meanwhile (a
        // rewarded skip, a Continue between two wins) stays in play.
        FlowCase{"PendingWinDoesNotWinTheSkippedToLevel",
                 {false, false},
                 0,
                 {"win", "rewarded", "expect:ACTION", "frames:24"},
                 GameState::ACTION,
                 1,
                 {0, 1},
                 0,
                 {"Skipping level", "START", "ACTION"}},
        FlowCase{"PendingWinDoesNotWinTheContinuedLevel",
                 {false, false},
                 0,
                 {"win", "frames:12", "win", "frames:6", "expect:WIN", "continue", "frames:24"},
                 GameState::ACTION,
                 1,
                 {0, 1},
                 0,
                 {"WIN", "START", "ACTION"}},
        FlowCase{"WinDelayCountsGameTime",
                 {false},
                 0,
                 {"win", "freeze", "frames:60"},
                 GameState::ACTION,
                 0,
                 {0},
                 0,
                 {}},
        FlowCase{"IndexAtTheTopOfItsRangeKeepsThePlayOrder",
                 {false, false, false, false, false},
                 kMaxIndex,
                 {"continue"},
                 GameState::ACTION,
                 3,
                 {2, 3},
                 0,
                 {"START", "ACTION"}}),
    [](const testing::TestParamInfo<FlowCase>& info) { return info.param.name; });

// What the player does on the day's level, picked from the list while replaying level 2 with
// level 5 the furthest reached, and what is played next: the day's level again (-1) or a
// position in the list, with the level index after it.
struct DailyCase {
    const char* name;
    std::vector<std::string> actions;
    std::vector<int> builtAfter;
    int levelIndex;
};

class DailyFlowTable : public testing::TestWithParam<DailyCase> {};

TEST_P(DailyFlowTable, PlaysTheDayThenTheOwnLevel) {
    const DailyCase& row = GetParam();
    GameFlow flow({false, false, false, false, false, false, false}, 4);
    flow.furthestIndex->SetValue(4);
    flow.onLevelChosen->Notify(1);
    GameData::LevelInfo daily;
    flow.onDailyLevelChosen->Notify(&daily);
    ASSERT_EQ(flow.built.back(), &daily);
    EXPECT_EQ(flow.levelIndex->Value(), 1) << "the road map stays where the player was";
    EXPECT_EQ(flow.gameState->Value(), GameState::ACTION);

    const std::size_t before = flow.built.size();
    for (const std::string& action : row.actions) {
        if (action == "continue")
            flow.onContinueCalled->Notify();
        else if (action == "restart")
            flow.onRestartCalled->Notify();
        else if (action == "skip")
            flow.Watch(AdCallbackInfo::AdType::REWARDED, "watched");
        else if (action == "level:1")
            flow.onLevelChosen->Notify(0);
    }
    std::vector<int> builtAfter;
    for (std::size_t i = before; i < flow.built.size(); ++i) {
        int position = -1;
        for (std::size_t p = 0; p < flow.content.levels.size(); ++p) {
            if (flow.content.levels[p].get() == flow.built[i])
                position = static_cast<int>(p);
        }
        builtAfter.push_back(position);
    }
    EXPECT_EQ(builtAfter, row.builtAfter);
    EXPECT_EQ(flow.levelIndex->Value(), row.levelIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DailyFlowTable,
    testing::Values(DailyCase{"ContinueGoesToTheFurthest", {"continue"}, {4}, 4},
                    DailyCase{"SkipGoesToTheFurthest", {"skip"}, {4}, 4},
                    DailyCase{"RestartPlaysTheDayAgain", {"restart", "restart"}, {-1, -1}, 1},
                    DailyCase{"RestartThenContinue", {"restart", "continue"}, {-1, 4}, 4},
                    DailyCase{"AListLevelEndsTheDay", {"level:1", "continue"}, {0, 1}, 1}),
    [](const testing::TestParamInfo<DailyCase>& info) { return std::string(info.param.name); });

// The position is the index modulo the list's length, which has no value for length 0, so the
// empty case must be caught first. The index still moves from 0 to 1, but no level is named and
// the state never leaves START.
TEST(GamePM, NamesNoLevelFromAnEmptyList) {
    GameFlow flow({}, 0);
    flow.onContinueCalled->Notify();
    EXPECT_TRUE(flow.built.empty());
    EXPECT_EQ(flow.gameState->Value(), GameState::START);
    EXPECT_EQ(flow.levelIndex->Value(), 1);
}

// The win is pending when the flow is disposed. 30 frames are 0.5 s, well past the 0.3 s delay, so
// a timer that survived would have set WIN by then.
TEST(GamePM, DisposingStopsThePendingWin) {
    GameFlow flow({false}, 0);
    flow.onWin->Notify();
    flow.pm->Dispose();
    flow.RunFrames(30);
    EXPECT_EQ(flow.gameState->Value(), GameState::ACTION);
}

// A win leaves nothing behind once its delay has run: the game flow lives as long as the game,
// so anything it kept for every win would grow with the levels played. The heap the process
// has in use is compared across a few thousand wins, each followed by Continue; a win that
// kept its delay's handle (some 170 bytes with the allocator's share) grew it by about 850 KB.
TEST(GamePM, WinsKeepNothingOnceTheirDelayHasRun) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory and its own figures";
#else
    GameFlow flow({false, false, false}, 0);
    const auto playLevels = [&flow](int levels) {
        for (int i = 0; i < levels; ++i) {
            flow.onWin->Notify();
            flow.RunFrames(20);
            flow.onContinueCalled->Notify();
            flow.log->lines.clear();
            flow.built.clear();
        }
    };
    playLevels(100);
    const std::size_t before = mallinfo2().uordblks;
    playLevels(5000);
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_EQ(flow.gameState->Value(), GameState::ACTION);
    EXPECT_EQ(flow.levelIndex->Value(), 5100);
    EXPECT_LT(after, before + 64 * 1024) << "before " << before << " bytes, after " << after;
#endif
}

}  // namespace
