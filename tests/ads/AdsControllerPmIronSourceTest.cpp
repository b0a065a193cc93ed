/*
 * Checks how the ads controller entity and a mediation SDK act on each other, with a fake agent
 * standing where the SDK would be. Every test builds a BindingWorld, whose single journal takes
 * both the calls made on the agent and the notices sent on the three ad channels, so one list
 * comparison checks content and order across the two. Input comes from two sides: game channels
 * are notified, or SDK events are raised on the agent. Building the entity already writes start-up
 * entries, so later steps are compared from a journal length saved after Build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsControllerEntity.h"
#include "ads/AdsTestChannels.h"
#include "common/AdsFakes.h"
#include "common/AdsTestRuntime.h"
#include "engine/objects/Time.h"

namespace AdsTests {
namespace {

using Orbant::Ads::AdsControllerEntity;
using Orbant::Ads::AdsSettings;
using AdType = AdCallbackInfo::AdType;
using Channel = AdsTestChannels::Channel;
using Agent = ScopedSdk<Sdk::AdMediationAgent, FakeAdMediationAgent>;

// The ads controller as the game entity builds it, over a fake SDK agent that shares its
// journal with the test.
struct BindingWorld {
    // The body runs once all members exist, so the channels can be subscribed to here. The
    // recorders capture this, which holds because the channels member cannot be copied or moved,
    // and so neither can the world.
    BindingWorld() {
        settings.ironSourceAppKey = "app-key-1";
        settings.interstitialFirstLevelIndex = 2;
        // With no cooldown, the tests can ask for an interstitial without any waiting.
        settings.interstitialAdCooldown = 0;
        // Makes one recorder per channel. The channel is captured by value, since the outer call
        // has returned long before a notice arrives.
        auto record = [this](Channel channel) {
            return [this, channel](const AdCallbackInfoPtr& info) {
                // The notice is dereferenced without a check, so a channel must not be notified
                // with a null pointer in these tests.
                journal->push_back(Describe(channel, *info));
            };
        };
        subscriptions.push_back(
            channels.onAdAvailableCheck->SubscribeWithSkip(record(Channel::AvailableCheck)));
        subscriptions.push_back(
            channels.onAdStartAttempt->SubscribeWithSkip(record(Channel::StartAttempt)));
        subscriptions.push_back(channels.onAdWatch->SubscribeWithSkip(record(Channel::Watch)));
    }

    // Kept apart from the constructor so that a test decides when the SDK is started: creating the
    // entity already calls init and the first loads. The entity gets the address of settings, not
    // a copy, so settings has to stay in place while the entity lives. The arguments are
    // positional, and several share one type, so a swapped pair would still compile.
    void Build() {
        entity = std::make_shared<AdsControllerEntity>(AdsControllerEntity::Ctx{
            channels.onAdAvailableCheck, channels.onAdStartAttempt, channels.onAdWatch,
            channels.onRewardedAdRequest, channels.onLevelLoaded, &settings,
            channels.onRewardedHintRequest});
    }

    // Passes the gate: the run's first notice, then a new level at the first index.
    void PassTheGate() {
        channels.onLevelLoaded->Notify(1);
        // Index 2 equals interstitialFirstLevelIndex. The two notices together lead to a single
        // request, seen as one isInterstitialReady entry in the tests below.
        channels.onLevelLoaded->Notify(2);
    }

    // Turns a notice into one comparable string, for example "available INTERSTITIAL
    // on_level_complete success". An empty placement leaves two spaces in a row, as in "start
    // BANNER  success", and the expected lists are written that way.
    static std::string Describe(Channel channel, const AdCallbackInfo& info) {
        // Indexed by the numeric value of Channel, so the order here must follow the enum:
        // AvailableCheck is 0, StartAttempt 1 and Watch 2. A new channel needs a name here too.
        const char* names[] = {"available", "start", "watch"};
        return std::string(names[static_cast<int>(channel)]) + " " + ToString(info.adType) + " " +
               info.placement + " " + info.result;
    }

    // Journal entries after the first `skip`.
    [[nodiscard]] std::vector<std::string> Since(std::size_t skip) const {
        // Returns a copy, so later journal entries do not change it. The skip count must not
        // exceed the journal size, or the range would start past the end.
        return {journal->begin() + static_cast<std::ptrdiff_t>(skip), journal->end()};
    }

    // Members are created in declaration order and destroyed in reverse. The journal comes first
    // because the agent's initialiser passes it on to the fake.
    Journal journal = NewJournal();
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    AdsTestRuntime rt;
    Agent agent{std::make_shared<FakeAdMediationAgent>(journal)};
    AdsTestChannels channels;
    AdsSettings settings;
    // Declared last so that it is destroyed first, while the settings it points to, the channels
    // and the agent still exist. It stays null until Build.
    std::shared_ptr<AdsControllerEntity> entity;
};

// Compares the whole journal, as start-up itself is the subject here. The order of the four calls
// is part of the check.
TEST(AdsControllerPmIronSource, InitStartsTheSdkAndRegistersEveryHandler) {
    BindingWorld world;
    world.Build();

    EXPECT_EQ(*world.journal,
              (std::vector<std::string>{"init app-key-1 0 1 2 3", "validateIntegration",
                                        "loadBanner bottom", "loadInterstitial"}));
    // The banner is asked for before its handlers exist; the interstitial after.
    EXPECT_EQ(world.agent->bannerHandlersAtLoad, 0u);
    // The fake notes how many handlers were registered at the moment of each load call, which
    // shows the order of registering and loading that the final counts below cannot show.
    EXPECT_EQ(world.agent->interstitialHandlersAtLoad, 1u);
    const auto& events = world.agent->Events();
    // Events that the controller ignores later are listed as well: each must have a handler, even
    // where raising it has no visible effect. Exactly one also rules out a double registration,
    // which would report an event twice.
    const std::size_t counts[] = {events.bannerLoaded.HandlerCount(),
                                  events.bannerLoadFailed.HandlerCount(),
                                  events.bannerClicked.HandlerCount(),
                                  events.bannerScreenPresented.HandlerCount(),
                                  events.bannerScreenDismissed.HandlerCount(),
                                  events.bannerLeftApplication.HandlerCount(),
                                  events.interstitialReady.HandlerCount(),
                                  events.interstitialLoadFailed.HandlerCount(),
                                  events.interstitialShowSucceeded.HandlerCount(),
                                  events.interstitialShowFailed.HandlerCount(),
                                  events.interstitialClicked.HandlerCount(),
                                  events.interstitialOpened.HandlerCount(),
                                  events.interstitialClosed.HandlerCount(),
                                  events.rewardedVideoOpened.HandlerCount(),
                                  events.rewardedVideoClicked.HandlerCount(),
                                  events.rewardedVideoClosed.HandlerCount(),
                                  events.rewardedVideoAvailabilityChanged.HandlerCount(),
                                  events.rewardedVideoStarted.HandlerCount(),
                                  events.rewardedVideoEnded.HandlerCount(),
                                  events.rewardedVideoRewarded.HandlerCount(),
                                  events.rewardedVideoShowFailed.HandlerCount()};
    for (std::size_t count : counts)
        EXPECT_EQ(count, 1u);
    world.entity->Dispose();
}

// The fake's ready flag is left at its default. The exact list also shows what must not happen: no
// showInterstitial and no new loadInterstitial follow the negative answer.
TEST(AdsControllerPmIronSource, InterstitialNotReadySendsOnlyNotAvailable) {
    BindingWorld world;
    world.Build();
    const std::size_t before = world.journal->size();
    world.PassTheGate();
    EXPECT_EQ(world.Since(before),
              (std::vector<std::string>{"isInterstitialReady",
                                        "available INTERSTITIAL on_level_complete not_available"}));
    world.entity->Dispose();
}

TEST(AdsControllerPmIronSource, InterstitialReadyReportsSuccessBeforeTheShow) {
    BindingWorld world;
    world.Build();
    // Set after Build and before the gate, because the controller asks for readiness when the
    // level notice arrives.
    world.agent->interstitialReady = true;
    const std::size_t before = world.journal->size();
    world.PassTheGate();
    // The success entry stands before showInterstitial, so this notice reports that an ad was
    // available, not that it was shown. The start notice comes only with a later SDK event.
    EXPECT_EQ(world.Since(before),
              (std::vector<std::string>{"isInterstitialReady",
                                        "available INTERSTITIAL on_level_complete success",
                                        "showInterstitial"}));
    world.entity->Dispose();
}

// Follows an interstitial from show to close: the time scale drops to 0 when the show succeeds,
// and closing must bring it back to 1 and ask for one new load.
TEST(AdsControllerPmIronSource, InterstitialCloseRestoresTimeThenLoadsTheNext) {
    BindingWorld world;
    world.Build();
    world.agent->interstitialReady = true;
    world.PassTheGate();
    auto& events = world.agent->Events();

    events.interstitialShowSucceeded.Raise();
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // Starts empty, and an empty optional never equals 1.0f, so the check below also fails if the
    // observing handler was not called.
    std::optional<float> scaleAtLoad;
    world.journal->push_back("mark");
    const std::size_t before = world.journal->size();
    // Observe the time scale at the moment the next load is asked for.
    events.interstitialClosed.Add([&] { scaleAtLoad = Engine::Time::timeScale(); });
    events.interstitialClosed.Raise();
    EXPECT_EQ(world.Since(before), std::vector<std::string>{"loadInterstitial"});
    EXPECT_EQ(scaleAtLoad, 1.0f);
    world.entity->Dispose();
}

// One SDK event and what the binding makes of it.
struct EventCase {
    // Used for the test's name as well, so it must be unique in the table and keep to characters
    // GoogleTest accepts there.
    const char* name;
    // Takes the event set as an argument because the table is built without any world; the test
    // passes in the events of its own agent.
    std::function<void(Sdk::AdMediationEvents&)> raise;
    // The full list of entries expected after the event. An empty list is a check too: it demands
    // that no notice is sent and no SDK call is made.
    std::vector<std::string> journal;
    // The full list of log lines expected after the event, compared as strictly as the journal.
    std::vector<std::string> logLines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EventCase. Without it, a failing row would be printed as raw bytes.
void PrintTo(const EventCase& row, std::ostream* out) {
    *out << row.name;
}

class AdsControllerSdkEvent : public testing::TestWithParam<EventCase> {};

// Raises one row's events on a freshly built world and compares the journal and the log
// separately. Both are cut at lengths taken just before, so start-up and the gate do not count.
TEST_P(AdsControllerSdkEvent, ReachesItsReportOperation) {
    const EventCase& row = GetParam();
    BindingWorld world;
    world.Build();
    // One interstitial request, so that interstitial notices carry its placement.
    world.PassTheGate();
    // The fake is not ready here, so the gate leaves an availability check and a not_available
    // notice behind. The request still sets the placement that the interstitial rows expect.
    const std::size_t before = world.journal->size();
    const std::size_t linesBefore = world.rt.lines().size();

    row.raise(world.agent->Events());

    EXPECT_EQ(world.Since(before), row.journal);
    const std::vector<std::string> lines(
        world.rt.lines().begin() + static_cast<std::ptrdiff_t>(linesBefore),
        world.rt.lines().end());
    EXPECT_EQ(lines, row.logLines);
    world.entity->Dispose();
}

// The lambdas in the table use these constants without capturing them, which works because they
// have static storage.
const Sdk::AdError kError{1, "test"};
// The SDK's own placement name differs from the one reported: the rewarded rows expect
// OnLevelSkip, so a controller that passed on DefaultRewardedVideo would fail.
const Sdk::AdPlacement kPlacement{"DefaultRewardedVideo", "coins", 1};
// Shared by two rows: interstitialReady, and the rewarded availability event raised with true.
// Raised with false, the latter must write nothing.
const std::string kReady = "[AdsControllerPMBase] Interstitial is ready";

// Rows that send a notice expect one log line with the same type, placement and result. Closing an
// interstitial is different: it makes an SDK call, so it has a journal entry but no log line. No
// rewarded video is requested in this test, so the rewarded rows show that OnLevelSkip is the
// placement reported before any request.
INSTANTIATE_TEST_SUITE_P(
    Table, AdsControllerSdkEvent,
    testing::Values(
        EventCase{"BannerLoaded",
                  [](auto& e) { e.bannerLoaded.Raise(); },
                  {"start BANNER  success"},
                  {"Ad try to start. Type: BANNER, placement: , result: success"}},
        EventCase{"BannerLoadFailed",
                  [](auto& e) { e.bannerLoadFailed.Raise(kError); },
                  {"start BANNER  failed"},
                  {"Ad try to start. Type: BANNER, placement: , result: failed"}},
        EventCase{"BannerClicked",
                  [](auto& e) { e.bannerClicked.Raise(); },
                  {"watch BANNER  clicked"},
                  {"Ad watch. Type: BANNER, placement: , result: clicked"}},
        EventCase{"BannerScreenEventsAreIgnored",
                  [](auto& e) {
                      // Raised together because all three expect the same silence, and any entry
                      // from one of them fails the row.
                      e.bannerScreenPresented.Raise();
                      e.bannerScreenDismissed.Raise();
                      e.bannerLeftApplication.Raise();
                  },
                  {},
                  {}},
        EventCase{"InterstitialReady", [](auto& e) { e.interstitialReady.Raise(); }, {}, {kReady}},
        EventCase{"InterstitialLoadFailedAsksForNothing",
                  [](auto& e) { e.interstitialLoadFailed.Raise(kError); },
                  {},
                  {}},
        EventCase{"InterstitialShowSucceeded",
                  [](auto& e) { e.interstitialShowSucceeded.Raise(); },
                  {"start INTERSTITIAL on_level_complete success"},
                  {"Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: "
                   "success"}},
        EventCase{"InterstitialShowFailedIsAFailedStartWithoutReload",
                  [](auto& e) { e.interstitialShowFailed.Raise(kError); },
                  {"start INTERSTITIAL on_level_complete failed"},
                  {"Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: "
                   "failed"}},
        EventCase{"InterstitialClicked",
                  [](auto& e) { e.interstitialClicked.Raise(); },
                  {"watch INTERSTITIAL on_level_complete clicked"},
                  {"Ad watch. Type: INTERSTITIAL, placement: on_level_complete, result: clicked"}},
        EventCase{
            "InterstitialOpenedIsIgnored", [](auto& e) { e.interstitialOpened.Raise(); }, {}, {}},
        EventCase{"InterstitialClosedLoadsTheNext",
                  [](auto& e) { e.interstitialClosed.Raise(); },
                  {"loadInterstitial"},
                  {}},
        EventCase{"RewardedAvailable",
                  [](auto& e) { e.rewardedVideoAvailabilityChanged.Raise(true); },
                  {},
                  {kReady}},
        EventCase{"RewardedUnavailableWritesNothing",
                  [](auto& e) { e.rewardedVideoAvailabilityChanged.Raise(false); },
                  {},
                  {}},
        EventCase{"RewardedStarted",
                  [](auto& e) { e.rewardedVideoStarted.Raise(); },
                  {"start REWARDED OnLevelSkip success"},
                  {"Ad try to start. Type: REWARDED, placement: OnLevelSkip, result: success"}},
        EventCase{"RewardedShowFailed",
                  [](auto& e) { e.rewardedVideoShowFailed.Raise(kError); },
                  {"start REWARDED OnLevelSkip failed"},
                  {"Ad try to start. Type: REWARDED, placement: OnLevelSkip, result: failed"}},
        EventCase{"RewardedRewardedWithoutClose",
                  [](auto& e) { e.rewardedVideoRewarded.Raise(kPlacement); },
                  {"watch REWARDED OnLevelSkip watched"},
                  {"Ad watch. Type: REWARDED, placement: OnLevelSkip, result: watched"}},
        EventCase{"RewardedOtherEventsAreIgnored",
                  [](auto& e) {
                      // Closing is among these events: without a reward before it, it must send no
                      // watch notice and, unlike closing an interstitial, ask for no load.
                      e.rewardedVideoOpened.Raise();
                      e.rewardedVideoClicked.Raise(kPlacement);
                      e.rewardedVideoEnded.Raise();
                      e.rewardedVideoClosed.Raise();
                  },
                  {},
                  {}}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// The skip-level button and a paid hint, with or without a rewarded video available: each
// request asks the SDK, and a video that plays to its reward is reported under the placement
// of the request it was shown for.
struct RewardedRequestCase {
    const char* name;
    // Applies to every request of the row, as the fake's answer is set once before the loop.
    bool available;
    // "skip" or "hint", in order; each available video starts and rewards before the next.
    std::vector<std::string> requests;
    // The entries of all requests in one list, so the order between one request and the next is
    // checked too.
    std::vector<std::string> journal;
};

void PrintTo(const RewardedRequestCase& row, std::ostream* out) {
    *out << row.name;
}

class AdsControllerRewardedRequest : public testing::TestWithParam<RewardedRequestCase> {};

// Plays the row's requests one after another on the same world, so a placement left over from an
// earlier request would show up in the next one's entries.
TEST_P(AdsControllerRewardedRequest, AsksTheSdkAndReportsTheAnswer) {
    const RewardedRequestCase& row = GetParam();
    BindingWorld world;
    world.Build();
    world.agent->rewardedAvailable = row.available;
    const std::size_t before = world.journal->size();
    // Any text other than "hint" is treated as the skip button, so a misspelt request in the table
    // would silently run as a skip.
    for (const std::string& request : row.requests) {
        (request == "hint" ? world.channels.onRewardedHintRequest
                           : world.channels.onRewardedAdRequest)
            ->Notify();
        // The test raises the start and reward events itself after a show. Without an available
        // video there is no show, so raising them would describe something the SDK would not do.
        if (row.available) {
            world.agent->Events().rewardedVideoStarted.Raise();
            world.agent->Events().rewardedVideoRewarded.Raise(kPlacement);
        }
    }
    EXPECT_EQ(world.Since(before), row.journal);
    world.entity->Dispose();
}

// The last row guards the placement switch: the hint's five entries all end under hint, and the
// five for the skip that follows under OnLevelSkip.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdsControllerRewardedRequest,
    testing::Values(
        RewardedRequestCase{
            "SkipNoneAvailable",
            false,
            {"skip"},
            {"isRewardedVideoAvailable", "available REWARDED OnLevelSkip not_available"}},
        RewardedRequestCase{"SkipWatched",
                            true,
                            {"skip"},
                            {"isRewardedVideoAvailable", "available REWARDED OnLevelSkip success",
                             "showRewardedVideo", "start REWARDED OnLevelSkip success",
                             "watch REWARDED OnLevelSkip watched"}},
        RewardedRequestCase{"HintNoneAvailable",
                            false,
                            {"hint"},
                            {"isRewardedVideoAvailable", "available REWARDED hint not_available"}},
        RewardedRequestCase{
            "HintThenSkipEachUnderItsOwnPlacement",
            true,
            {"hint", "skip"},
            {"isRewardedVideoAvailable", "available REWARDED hint success", "showRewardedVideo",
             "start REWARDED hint success", "watch REWARDED hint watched",
             "isRewardedVideoAvailable", "available REWARDED OnLevelSkip success",
             "showRewardedVideo", "start REWARDED OnLevelSkip success",
             "watch REWARDED OnLevelSkip watched"}}),
    [](const testing::TestParamInfo<RewardedRequestCase>& info) {
        return std::string(info.param.name);
    });

// Sends SDK events and game notices that would each have an effect on a live binding, and expects
// the journal length to stay as it was. The level notices repeat the gate sequence, so an
// interstitial request would be seen as well.
TEST(AdsControllerPmIronSource, DisposedBindingIgnoresTheSdksEvents) {
    BindingWorld world;
    world.Build();
    world.entity->Dispose();
    const std::size_t before = world.journal->size();
    auto& events = world.agent->Events();
    events.interstitialShowSucceeded.Raise();
    events.rewardedVideoRewarded.Raise(kPlacement);
    events.interstitialClosed.Raise();
    world.channels.onLevelLoaded->Notify(1);
    world.channels.onLevelLoaded->Notify(2);
    world.channels.onRewardedAdRequest->Notify();
    EXPECT_EQ(world.journal->size(), before);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // Reads the whole log rather than a slice, so building and disposing must not write a line
    // either.
    EXPECT_TRUE(world.rt.lines().empty());
    // The handlers stay registered with the SDK.
    EXPECT_EQ(events.interstitialClosed.HandlerCount(), 1u);
}

// In the test above the world still owns the entity after Dispose. Here that reference is given up
// as well, so the handler left with the SDK is called without the test keeping the binding alive.
TEST(AdsControllerPmIronSource, HandlersOutliveTheBindingSafely) {
    BindingWorld world;
    world.Build();
    world.entity->Dispose();
    world.entity.reset();
    world.agent->Events().rewardedVideoRewarded.Raise(kPlacement);
    EXPECT_TRUE(world.rt.lines().empty());
}

}  // namespace
}  // namespace AdsTests
