/*
 * Checks what the analytics controller reports for level triggers and ad notices, using a fake
 * reporter that keeps both the events and a journal of calls. Each test changes AnalyticsWorld's
 * channels or level index, builds the controller, fires channels and then compares the reported
 * events. Level events must carry the one-based level alone, and ad events the notice with the
 * connection state. The remaining tests cover when the index is read, notices sent before
 * building, absent channels and disposal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analytics/AnalyticsControllerEntity.h"
#include "common/AdsFakes.h"
#include "common/AdsTestRuntime.h"
#include "engine/objects/Time.h"
#include "framework/ObservableValue.h"

namespace AdsTests {
namespace {

using Game::AnalyticsControllerEntity;
using Orbant::Ads::AdCallbackInfo;
using Orbant::Ads::AdCallbackInfoPtr;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveEvent;
using Orbant::Reactive::ReactiveTrigger;
using AdType = AdCallbackInfo::AdType;
using Reporter = ScopedSdk<Sdk::AnalyticsReporter, FakeAnalyticsReporter>;
using Parameters = std::vector<Sdk::EventParameters::Entry>;

// The game-wide channels the analytics controller listens to, and the controller over a fake
// analytics SDK.
struct AnalyticsWorld {
    // The entity receives the channel pointers as they are at this moment, so a test that removes
    // a channel must do so before calling this. Many arguments share one type, and only their
    // position tells them apart.
    void Build() {
        entity = std::make_shared<AnalyticsControllerEntity>(AnalyticsControllerEntity::Ctx{
            onLevelStart, onLevelComplete, onLevelFailed, onAdAvailableCheck, onAdStartAttempt,
            onAdWatch, levelIndex, onLevelRetry, onHintShown, onLevelStuck});
    }

    // Makes a new notice on each call, so tests never share one that another could change.
    static AdCallbackInfoPtr Notice(AdType type, std::string placement, std::string result) {
        auto info = std::make_shared<AdCallbackInfo>();
        info->adType = type;
        info->placement = std::move(placement);
        info->result = std::move(result);
        return info;
    }

    AdsTestRuntime rt;
    // Declared before the entity, so the fake is there when the controller is built and still
    // there when it is destroyed.
    Reporter reporter{std::make_shared<FakeAnalyticsReporter>()};
    std::shared_ptr<ReactiveTrigger> onLevelStart = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onLevelComplete = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onLevelFailed = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onLevelRetry = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onHintShown = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onLevelStuck = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveEvent<AdCallbackInfoPtr>> onAdAvailableCheck =
        std::make_shared<ReactiveEvent<AdCallbackInfoPtr>>();
    std::shared_ptr<ReactiveEvent<AdCallbackInfoPtr>> onAdStartAttempt =
        std::make_shared<ReactiveEvent<AdCallbackInfoPtr>>();
    std::shared_ptr<ReactiveEvent<AdCallbackInfoPtr>> onAdWatch =
        std::make_shared<ReactiveEvent<AdCallbackInfoPtr>>();
    // Holds the zero-based index, while reports carry the number one higher.
    std::shared_ptr<ObservableValue<int>> levelIndex = std::make_shared<ObservableValue<int>>(0);
    std::shared_ptr<AnalyticsControllerEntity> entity;
};

// --- Level events -----------------------------------------------------------------------

struct LevelCase {
    const char* name;
    // Zero-based, as the game holds it; the level field below is the expected one-based number.
    int levelIndex;
    enum class Trigger { Start, Complete, Fail, Retry, Hint, Stuck } trigger;
    std::string event;
    // Wider than the index because adding one to the largest int no longer fits in 32 bits.
    std::int64_t level;
};

void PrintTo(const LevelCase& row, std::ostream* out) {
    *out << row.name;
}

class AnalyticsLevelEvent : public testing::TestWithParam<LevelCase> {};

// Fires one trigger and expects one event, so setting the index must not report anything by
// itself.
TEST_P(AnalyticsLevelEvent, CarriesTheOneBasedLevelOnly) {
    const LevelCase& row = GetParam();
    AnalyticsWorld world;
    world.Build();
    // An advertisement event first: the level event must not inherit its keys.
    world.onAdWatch->Notify(AnalyticsWorld::Notice(AdType::BANNER, "", "clicked"));
    // The ad event has done its part by now. Both records are emptied so that the counts and the
    // journal below cover the level event alone.
    world.reporter->events.clear();
    world.reporter->journal->clear();
    world.levelIndex->SetValue(row.levelIndex);

    switch (row.trigger) {
        case LevelCase::Trigger::Start:
            world.onLevelStart->Notify();
            break;
        case LevelCase::Trigger::Complete:
            world.onLevelComplete->Notify();
            break;
        case LevelCase::Trigger::Fail:
            world.onLevelFailed->Notify();
            break;
        case LevelCase::Trigger::Retry:
            world.onLevelRetry->Notify();
            break;
        case LevelCase::Trigger::Hint:
            world.onHintShown->Notify();
            break;
        case LevelCase::Trigger::Stuck:
            world.onLevelStuck->Notify();
            break;
    }

    // An assertion that ends the test, because the next lines read the first element.
    ASSERT_EQ(world.reporter->events.size(), 1u);
    EXPECT_EQ(world.reporter->events[0].name, row.event);
    // Comparing the full entry list, not just the level key, is what catches keys left over from
    // the ad event.
    Sdk::EventParameters expected;
    expected.Set("level", row.level);
    EXPECT_EQ(world.reporter->events[0].parameters.entries(), expected.entries());
    // Each report must be followed by a send, so an event is not left waiting for a later one.
    EXPECT_EQ(*world.reporter->journal, (std::vector<std::string>{"report " + row.event, "send"}));
    world.entity->Dispose();
}

// Every expected level is the index plus one: index 4 gives 5, index 10 gives 11. The last row
// needs the index widened before the addition, since 2147483647 plus one overflows an int.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnalyticsLevelEvent,
    testing::Values(
        LevelCase{"NewPlayersFirstLevel", 0, LevelCase::Trigger::Start, "level_start", 1},
        LevelCase{"WinOfIndexFour", 4, LevelCase::Trigger::Complete, "level_complete", 5},
        LevelCase{"ContinueToIndexFive", 5, LevelCase::Trigger::Start, "level_start", 6},
        LevelCase{"LossOfIndexTwo", 2, LevelCase::Trigger::Fail, "level_fail", 3},
        LevelCase{"RetryOfIndexTen", 10, LevelCase::Trigger::Retry, "level_retry", 11},
        LevelCase{"HintOnIndexZero", 0, LevelCase::Trigger::Hint, "hint_shown", 1},
        LevelCase{"StuckOnIndexThree", 3, LevelCase::Trigger::Stuck, "level_stuck", 4},
        // The one-based number of the last index passes 32 bits.
        LevelCase{"WinOfTheLastIndex", 2147483647, LevelCase::Trigger::Complete, "level_complete",
                  2147483648LL}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// --- Advertisement events ---------------------------------------------------------------

struct AdCase {
    const char* name;
    enum class Channel { AvailableCheck, StartAttempt, Watch } channel;
    AdType adType;
    std::string placement;
    std::string result;
    // Turns into the connection parameter with the opposite sense: offline true expects connection
    // false.
    bool offline;
    std::string event;
};

void PrintTo(const AdCase& row, std::ostream* out) {
    *out << row.name;
}

class AnalyticsAdEvent : public testing::TestWithParam<AdCase> {};

// Sends one notice on the row's channel. The entries are compared as a sequence, so both the four
// values and their order are fixed, and a level key would make the lists differ.
TEST_P(AnalyticsAdEvent, CarriesTheNoticeAndTheConnectionInOrder) {
    const AdCase& row = GetParam();
    AnalyticsWorld world;
    // Set before the controller is built and before the notice is sent. Online rows rely on the
    // runtime's default.
    if (row.offline) {
        Engine::Application::SetInternetReachability(
            Engine::Application::NetworkReachability::NotReachable);
    }
    // A level is in play, yet the expected entries below contain none.
    world.levelIndex->SetValue(3);
    world.Build();
    const auto notice = AnalyticsWorld::Notice(row.adType, row.placement, row.result);
    switch (row.channel) {
        case AdCase::Channel::AvailableCheck:
            world.onAdAvailableCheck->Notify(notice);
            break;
        case AdCase::Channel::StartAttempt:
            world.onAdStartAttempt->Notify(notice);
            break;
        case AdCase::Channel::Watch:
            world.onAdWatch->Notify(notice);
            break;
    }

    ASSERT_EQ(world.reporter->events.size(), 1u);
    EXPECT_EQ(world.reporter->events[0].name, row.event);
    EXPECT_EQ(world.reporter->events[0].parameters.entries(),
              (Parameters{{"ad_type", Sdk::EventValue{ToString(row.adType)}},
                          {"placement", Sdk::EventValue{row.placement}},
                          {"result", Sdk::EventValue{row.result}},
                          {"connection", Sdk::EventValue{!row.offline}}}));
    EXPECT_EQ(*world.reporter->journal, (std::vector<std::string>{"report " + row.event, "send"}));
    world.entity->Dispose();
}

// The channel alone decides the event name: a check gives video_ads_available, a start attempt
// video_ads_started and a watch video_ads_watch. Ad type and result do not change it, so a banner
// that failed to load is still reported as started, with the result failed.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnalyticsAdEvent,
    testing::Values(AdCase{"RewardedNotAvailable", AdCase::Channel::AvailableCheck,
                           AdType::REWARDED, "OnLevelSkip", "not_available", false,
                           "video_ads_available"},
                    AdCase{"BannerLoadFailure", AdCase::Channel::StartAttempt, AdType::BANNER, "",
                           "failed", false, "video_ads_started"},
                    AdCase{"InterstitialStartOffline", AdCase::Channel::StartAttempt,
                           AdType::INTERSTITIAL, "on_level_complete", "success", true,
                           "video_ads_started"},
                    AdCase{"RewardedWatchedOffline", AdCase::Channel::Watch, AdType::REWARDED,
                           "OnLevelSkip", "watched", true, "video_ads_watch"}),
    [](const testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

// The index moves between triggers, as when a player wins and continues. Completing index 4
// reports 5, and the start after the move to index 5 reports 6, so a number remembered at build
// time would fail.
TEST(AnalyticsController, ReadsTheLevelIndexWhenTheEventIsSent) {
    AnalyticsWorld world;
    world.Build();
    world.levelIndex->SetValue(4);
    world.onLevelComplete->Notify();
    world.levelIndex->SetValue(5);
    world.onLevelStart->Notify();
    // A restart sends the same number again.
    world.onLevelStart->Notify();
    ASSERT_EQ(world.reporter->events.size(), 3u);
    EXPECT_EQ(*world.reporter->events[0].parameters.Find("level"), Sdk::EventValue{5});
    EXPECT_EQ(*world.reporter->events[1].parameters.Find("level"), Sdk::EventValue{6});
    EXPECT_EQ(*world.reporter->events[2].parameters.Find("level"), Sdk::EventValue{6});
    world.entity->Dispose();
}

// Notices sent before Build must not be replayed to the new subscriber, or ads from earlier would
// be reported late.
TEST(AnalyticsController, HearsOnlyNoticesMadeAfterItWasBuilt) {
    AnalyticsWorld world;
    world.onAdAvailableCheck->Notify(
        AnalyticsWorld::Notice(AdType::REWARDED, "OnLevelSkip", "success"));
    world.onAdWatch->Notify(AnalyticsWorld::Notice(AdType::REWARDED, "OnLevelSkip", "watched"));
    world.Build();
    EXPECT_TRUE(world.reporter->events.empty());
    world.entity->Dispose();
}

TEST(AnalyticsController, AbsentAdChannelsAreNotListenedTo) {
    AnalyticsWorld world;
    // Cleared before Build, because the controller takes the pointers there. Null is a permitted
    // value for these three channels, and level events must still be reported without them.
    world.onAdWatch = nullptr;
    world.onAdStartAttempt = nullptr;
    world.onAdAvailableCheck = nullptr;
    world.Build();
    world.onLevelFailed->Notify();
    ASSERT_EQ(world.reporter->events.size(), 1u);
    EXPECT_EQ(world.reporter->events[0].name, "level_fail");
    world.entity->Dispose();
}

// The channels belong to the world and outlive the disposed controller, so they can still be
// fired; a subscription left on one of those used here would add an event.
TEST(AnalyticsController, DisposalEndsEverySubscription) {
    AnalyticsWorld world;
    world.Build();
    world.entity->Dispose();
    world.onLevelStart->Notify();
    world.onLevelComplete->Notify();
    world.onLevelFailed->Notify();
    world.onAdWatch->Notify(AnalyticsWorld::Notice(AdType::BANNER, "", "clicked"));
    EXPECT_TRUE(world.reporter->events.empty());
}

}  // namespace
}  // namespace AdsTests
