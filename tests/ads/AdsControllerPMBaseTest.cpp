/*
 * Checks the advertising rules of AdsControllerPMBase through a small subclass that counts
 * requests and lets the tests call the report methods. The tests drive it from both sides: level
 * and reward notices go in through the channels, and ad events are reported by direct calls. What
 * comes out is read from the counters, the notices the channels collected, the log lines and the
 * engine's time scale. Parameter tables hold the gate scenarios, the time scales and the report
 * texts, while single tests cover order, absent channels and disposal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsControllerPMBase.h"
#include "ads/AdsTestChannels.h"
#include "common/AdsTestRuntime.h"
#include "engine/objects/Time.h"

namespace AdsTests {
namespace {

using Orbant::Ads::AdsControllerPMBase;
using Orbant::Ads::AdsSettings;
using AdType = AdCallbackInfo::AdType;
using Channel = AdsTestChannels::Channel;

// The rules with a binding that only counts what it is asked to do.
class ProbePM final : public AdsControllerPMBase {
public:
    explicit ProbePM(Ctx ctx) : AdsControllerPMBase(std::move(ctx)) {}

    void Init() override {}
    // Calls the base first, as that records the placement the later reports carry, then counts. A
    // request the gate stops never gets here, so the counter shows how often the gate let one
    // through.
    void TryShowInterstitial() override {
        AdsControllerPMBase::TryShowInterstitial();
        ++interstitialRequests;
    }
    void HideBanner() override {}
    void TryShowRewarded() override { ++rewardedRequests; }

    using AdsControllerPMBase::OnBannerClicked;
    using AdsControllerPMBase::OnBannerShowRequest;
    using AdsControllerPMBase::OnBannerTryToStart;
    using AdsControllerPMBase::OnInitialized;
    using AdsControllerPMBase::OnInterstitialClicked;
    using AdsControllerPMBase::OnInterstitialHidden;
    using AdsControllerPMBase::OnInterstitialReady;
    using AdsControllerPMBase::OnInterstitialShowRequest;
    using AdsControllerPMBase::OnInterstitialTryToStart;
    using AdsControllerPMBase::OnRewardedAdWatched;
    using AdsControllerPMBase::OnRewardedLoaded;
    using AdsControllerPMBase::OnRewardedShowRequest;
    using AdsControllerPMBase::OnRewardedTryToStart;

    int interstitialRequests = 0;
    int rewardedRequests = 0;
};

AdsSettings Settings(int firstLevelIndex, float cooldown) {
    AdsSettings settings;
    settings.interstitialFirstLevelIndex = firstLevelIndex;
    settings.interstitialAdCooldown = cooldown;
    return settings;
}

// --- The interstitial gate --------------------------------------------------------------

// One step of a gate scenario.
struct GateStep {
    // Load sends a level notice, Wait runs one frame, Close reports the interstitial as hidden,
    // and StopTime sets the time scale to 0. The last two leave value unused.
    enum class Kind { Load, Wait, Close, StopTime };
    Kind kind;
    // The level index of a load, or the seconds of real time of a wait.
    float value = 0;
};

// The index travels as a float to share one field with the seconds, and the test casts it back.
// Small whole numbers survive that exactly.
GateStep Load(int index) {
    return {GateStep::Kind::Load, static_cast<float>(index)};
}
GateStep Wait(float seconds) {
    return {GateStep::Kind::Wait, seconds};
}
GateStep Close() {
    return {GateStep::Kind::Close};
}
GateStep StopTime() {
    return {GateStep::Kind::StopTime};
}

// One scenario: the two settings, the steps in order, and how many interstitials should have been
// requested by the end. The name also becomes the test's name, so it has to be unique and made of
// letters, digits and underscores.
struct GateCase {
    const char* name;
    int firstLevelIndex;
    float cooldown;
    std::vector<GateStep> steps;
    int expectedRequests;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a test fails;
// without it the row would be dumped as raw bytes.
void PrintTo(const GateCase& row, std::ostream* out) {
    *out << row.name;
}

class AdsControllerGate : public testing::TestWithParam<GateCase> {};

TEST_P(AdsControllerGate, RequestsInterstitialsOnlyWhereTheGatePasses) {
    const GateCase& row = GetParam();
    // Declared first and so destroyed last, after the controller and channels that run on it.
    AdsTestRuntime rt;
    // Waits are single frames of exactly representable lengths, so real-time differences are
    // exact in 32-bit floats.
    rt.runtime.Frame(0.25);
    AdsTestChannels channels;
    const AdsSettings settings = Settings(row.firstLevelIndex, row.cooldown);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));

    for (const GateStep& step : row.steps) {
        switch (step.kind) {
            case GateStep::Kind::Load:
                channels.onLevelLoaded->Notify(static_cast<int>(step.value));
                break;
            case GateStep::Kind::Wait:
                rt.runtime.Frame(step.value);
                break;
            case GateStep::Kind::Close:
                // Plays the binding's report that the advertisement was closed, the moment the
                // cooldown counts from.
                pm->OnInterstitialHidden();
                break;
            case GateStep::Kind::StopTime:
                // Game time stops here, yet later frames still move real time on.
                Engine::Time::SetTimeScale(0);
                break;
        }
    }
    EXPECT_EQ(pm->interstitialRequests, row.expectedRequests);
    pm->Dispose();
}

// The first load only records its index, so {Load(5)} asks for nothing. In the row for an elapsed
// time equal to the cooldown, Load(2) is that first notice, Load(3) makes request one, Close
// stamps the time, and after exactly 2 seconds Load(4) makes request two; waiting 1.5 seconds
// leaves the total at 1. Before any close there is no cooldown to wait out, which is why a
// cooldown of 40 still allows two requests in the row without a close. Going from 1 to 0 and back
// counts twice, since only the previous index is compared.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdsControllerGate,
    testing::Values(
        GateCase{"FirstNoticeShowsNothingPastTheFirstIndex", 2, 40, {Load(5)}, 0},
        GateCase{"FirstNoticeSetsTheIndexARestartComparesWith", 2, 0, {Load(5), Load(5)}, 0},
        GateCase{"NewIndexAfterTheFirstNoticeShows", 2, 40, {Load(5), Load(6)}, 1},
        GateCase{"RestartOfTheSameIndexNeverShows", 2, 0, {Load(3), Load(4), Close(), Load(4)}, 1},
        GateCase{"IndexEqualToTheFirstIndexPasses", 2, 40, {Load(1), Load(2)}, 1},
        GateCase{"IndexOneBelowTheFirstIndexStops", 2, 40, {Load(0), Load(1)}, 0},
        GateCase{"ElapsedEqualToTheCooldownPasses",
                 2,
                 2,
                 {Load(2), Load(3), Close(), Wait(2.0f), Load(4)},
                 2},
        GateCase{"ElapsedShortOfTheCooldownStops",
                 2,
                 2,
                 {Load(2), Load(3), Close(), Wait(1.5f), Load(4)},
                 1},
        GateCase{"CooldownZeroShowsEveryNewLevel",
                 2,
                 0,
                 {Load(2), Load(3), Close(), Load(4), Close(), Load(5)},
                 3},
        GateCase{
            "RequestWithoutCloseDoesNotStartTheCooldown", 2, 40, {Load(2), Load(3), Load(4)}, 2},
        GateCase{"CooldownCountsRealTimeWhileTimeIsStopped",
                 2,
                 2,
                 {Load(2), Load(3), Close(), StopTime(), Wait(2.0f), Load(4)},
                 2},
        GateCase{"SkipBackAndForthCountsAsNewLevels", 0, 0, {Load(1), Load(0), Load(1)}, 2}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST(AdsControllerPMBase, IgnoresTheLevelChannelsRememberedValue) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    // Sent before the controller exists. The channel keeps 7 as its value, but the controller must
    // not take it for a level load, so FirstLoad is still true below.
    channels.onLevelLoaded->Notify(7);
    const AdsSettings settings = Settings(0, 0);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    EXPECT_TRUE(pm->FirstLoad());

    // The first notice after construction is still the run's first.
    channels.onLevelLoaded->Notify(8);
    EXPECT_EQ(pm->interstitialRequests, 0);
    EXPECT_FALSE(pm->FirstLoad());
    EXPECT_EQ(pm->CurrentLoadedLevelIndex(), 8);
    // 8 was the first notice and only became the current index; 9 differs from it and, with both
    // settings at 0, gets through.
    channels.onLevelLoaded->Notify(9);
    EXPECT_EQ(pm->interstitialRequests, 1);
    EXPECT_EQ(pm->InterstitialLastRequestPlacement(), "on_level_complete");
    EXPECT_EQ(pm->BannerLastRequestPlacement(), "");
    pm->Dispose();
}

TEST(AdsControllerPMBase, EverySkipPressAsksForARewardedAdvertisement) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    // A cooldown that would stop any interstitial does not gate rewarded advertisements.
    const AdsSettings settings = Settings(0, 1000);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    channels.onRewardedAdRequest->Notify();
    channels.onRewardedAdRequest->Notify();
    EXPECT_EQ(pm->rewardedRequests, 2);

    // Disposal ends the subscription: the third press leaves the count at 2.
    pm->Dispose();
    channels.onRewardedAdRequest->Notify();
    EXPECT_EQ(pm->rewardedRequests, 2);
}

TEST(AdsControllerPMBase, RefusesToRunWithoutSettings) {
    AdsTestChannels channels;
    auto ctx = channels.PmCtx(AdsSettings{});
    ctx.settings = nullptr;
    // Braces matter: ProbePM(ctx) as a statement would declare a new variable named ctx instead of
    // building a probe from the context.
    EXPECT_THROW(ProbePM{ctx}, std::invalid_argument);
}

// --- Time freeze ------------------------------------------------------------------------

class AdsControllerTimeFreeze : public testing::TestWithParam<float> {};

// Runs at scale 1 and at 0.5. The second proves that the close brings back the scale found at the
// start, as always restoring 1 would pass the first alone.
TEST_P(AdsControllerTimeFreeze, StopsTimeFromTheStartToTheCloseAndRestoresTheScale) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    const AdsSettings settings = Settings(2, 40);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    const float scale = GetParam();
    Engine::Time::SetTimeScale(scale);

    // Asking to show is not showing: the request alone leaves the scale, and only the start report
    // sets it to 0.
    pm->OnInterstitialShowRequest(true);
    EXPECT_EQ(Engine::Time::timeScale(), scale);
    pm->OnInterstitialTryToStart(true);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    const double gameTime = Engine::Time::time();
    rt.Frames(30);
    EXPECT_EQ(Engine::Time::time(), gameTime);
    pm->OnInterstitialClicked();
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);

    pm->OnInterstitialHidden();
    EXPECT_EQ(Engine::Time::timeScale(), scale);
    // No frame runs between the close and this check, so the stamped real time can be compared for
    // equality.
    EXPECT_EQ(pm->LastInterstitialAdShowingTime(), Engine::Time::realtimeSinceStartup());
    pm->Dispose();
}

INSTANTIATE_TEST_SUITE_P(Scales, AdsControllerTimeFreeze, testing::Values(1.0f, 0.5f),
                         [](const testing::TestParamInfo<float>& info) {
                             // Test names may not hold a decimal point, so the scales are given
                             // words.
                             return info.param == 1.0f ? std::string("Normal")
                                                       : std::string("Half");
                         });

TEST(AdsControllerPMBase, CloseWithoutAFreezeKeepsTheScaleItFinds) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    const AdsSettings settings = Settings(2, 40);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    Engine::Time::SetTimeScale(0.5f);
    // No start was reported, so there is no saved scale. Half speed shows that the close does not
    // fall back to 1.
    pm->OnInterstitialHidden();
    EXPECT_EQ(Engine::Time::timeScale(), 0.5f);
    pm->Dispose();
}

TEST(AdsControllerPMBase, SecondStartReportKeepsTheScaleToRestore) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    const AdsSettings settings = Settings(2, 40);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    pm->OnInterstitialTryToStart(true);
    // The scale is already 0 here. Saving it again would replace the 1 to restore, and time would
    // stay stopped after the close.
    pm->OnInterstitialTryToStart(true);
    pm->OnInterstitialHidden();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    pm->Dispose();
}

// --- Report operations ------------------------------------------------------------------

struct ReportCase {
    const char* name;
    std::function<void(ProbePM&)> report;
    // No notice at all when empty.
    std::optional<Channel> channel;
    // The type, placement and result are compared only when a channel is set; rows without one
    // fill them with values nothing reads.
    AdType adType;
    std::string placement;
    std::string result;
    // The whole log after the report, not a part of it, so an extra line fails the row too.
    std::string logLine;
    // 1 unless the report froze time, which among the rows only a successful interstitial start
    // does.
    float timeScaleAfter;
};

void PrintTo(const ReportCase& row, std::ostream* out) {
    *out << row.name;
}

class AdsControllerReport : public testing::TestWithParam<ReportCase> {};

TEST_P(AdsControllerReport, SendsItsNoticeThenWritesItsLine) {
    const ReportCase& row = GetParam();
    AdsTestRuntime rt;
    AdsTestChannels channels;
    const AdsSettings settings = Settings(2, 40);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    // An interstitial request records its placement and must leave the banner's alone.
    pm->TryShowInterstitial();
    // Each subscriber notes how many log lines exist when its notice arrives. The expected {0}
    // therefore says two things: exactly one notice came, and it came before the line was written.
    std::vector<std::size_t> linesAtNotice;
    // SubscribeWithSkip leaves out the value the channel already holds, so only notices sent from
    // here on are noted.
    auto onCheck = channels.onAdAvailableCheck->SubscribeWithSkip(
        [&](const AdCallbackInfoPtr&) { linesAtNotice.push_back(rt.lines().size()); });
    auto onAttempt = channels.onAdStartAttempt->SubscribeWithSkip(
        [&](const AdCallbackInfoPtr&) { linesAtNotice.push_back(rt.lines().size()); });
    auto onWatch = channels.onAdWatch->SubscribeWithSkip(
        [&](const AdCallbackInfoPtr&) { linesAtNotice.push_back(rt.lines().size()); });

    row.report(*pm);

    EXPECT_EQ(rt.lines(), std::vector<std::string>{row.logLine});
    if (row.channel) {
        // An assertion that stops the test, since front() on an empty list is undefined.
        ASSERT_EQ(channels.notices.size(), 1u);
        const auto& notice = channels.notices.front();
        EXPECT_EQ(notice.channel, *row.channel);
        EXPECT_EQ(notice.info->adType, row.adType);
        EXPECT_EQ(notice.info->placement, row.placement);
        EXPECT_EQ(notice.info->result, row.result);
        EXPECT_EQ(linesAtNotice, std::vector<std::size_t>{0});
    } else {
        EXPECT_TRUE(channels.notices.empty());
    }
    EXPECT_EQ(Engine::Time::timeScale(), row.timeScaleAfter);
    pm->Dispose();
}

const std::string kReady = "[AdsControllerPMBase] Interstitial is ready";

// Interstitial rows carry on_level_complete because the test requests one before the report, while
// rewarded rows carry OnLevelSkip without any rewarded request. Of the three successful start
// reports, for interstitial, banner and rewarded, only the first expects a time scale of 0. The
// two rows without a channel expect a log line and no notice.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdsControllerReport,
    testing::Values(
        ReportCase{
            "InterstitialShowRequestSuccess",
            [](ProbePM& pm) { pm.OnInterstitialShowRequest(true); }, Channel::AvailableCheck,
            AdType::INTERSTITIAL, "on_level_complete", "success",
            "Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: success",
            1},
        ReportCase{"InterstitialShowRequestNotAvailable",
                   [](ProbePM& pm) { pm.OnInterstitialShowRequest(false); },
                   Channel::AvailableCheck, AdType::INTERSTITIAL, "on_level_complete",
                   "not_available",
                   "Ad show request. Type: INTERSTITIAL, placement: on_level_complete, result: "
                   "not_available",
                   1},
        ReportCase{
            "InterstitialStartSuccessFreezes",
            [](ProbePM& pm) { pm.OnInterstitialTryToStart(true); }, Channel::StartAttempt,
            AdType::INTERSTITIAL, "on_level_complete", "success",
            "Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: success",
            0},
        ReportCase{
            "InterstitialStartFailedKeepsTimeRunning",
            [](ProbePM& pm) { pm.OnInterstitialTryToStart(false); }, Channel::StartAttempt,
            AdType::INTERSTITIAL, "on_level_complete", "failed",
            "Ad try to start. Type: INTERSTITIAL, placement: on_level_complete, result: failed", 1},
        ReportCase{"InterstitialClicked", [](ProbePM& pm) { pm.OnInterstitialClicked(); },
                   Channel::Watch, AdType::INTERSTITIAL, "on_level_complete", "clicked",
                   "Ad watch. Type: INTERSTITIAL, placement: on_level_complete, result: clicked",
                   1},
        ReportCase{"BannerShowRequest", [](ProbePM& pm) { pm.OnBannerShowRequest(true); },
                   Channel::AvailableCheck, AdType::BANNER, "", "success",
                   "Ad show request. Type: BANNER, placement: , result: success", 1},
        ReportCase{"BannerLoaded", [](ProbePM& pm) { pm.OnBannerTryToStart(true); },
                   Channel::StartAttempt, AdType::BANNER, "", "success",
                   "Ad try to start. Type: BANNER, placement: , result: success", 1},
        ReportCase{"BannerLoadFailed", [](ProbePM& pm) { pm.OnBannerTryToStart(false); },
                   Channel::StartAttempt, AdType::BANNER, "", "failed",
                   "Ad try to start. Type: BANNER, placement: , result: failed", 1},
        ReportCase{"BannerClicked", [](ProbePM& pm) { pm.OnBannerClicked(); }, Channel::Watch,
                   AdType::BANNER, "", "clicked",
                   "Ad watch. Type: BANNER, placement: , result: clicked", 1},
        ReportCase{
            "RewardedShowRequestNotAvailable", [](ProbePM& pm) { pm.OnRewardedShowRequest(false); },
            Channel::AvailableCheck, AdType::REWARDED, "OnLevelSkip", "not_available",
            "Ad show request. Type: REWARDED, placement: OnLevelSkip, result: not_available", 1},
        ReportCase{"RewardedShowRequestSuccess",
                   [](ProbePM& pm) { pm.OnRewardedShowRequest(true); }, Channel::AvailableCheck,
                   AdType::REWARDED, "OnLevelSkip", "success",
                   "Ad show request. Type: REWARDED, placement: OnLevelSkip, result: success", 1},
        ReportCase{"RewardedStartNeverFreezes", [](ProbePM& pm) { pm.OnRewardedTryToStart(true); },
                   Channel::StartAttempt, AdType::REWARDED, "OnLevelSkip", "success",
                   "Ad try to start. Type: REWARDED, placement: OnLevelSkip, result: success", 1},
        ReportCase{"RewardedStartFailed", [](ProbePM& pm) { pm.OnRewardedTryToStart(false); },
                   Channel::StartAttempt, AdType::REWARDED, "OnLevelSkip", "failed",
                   "Ad try to start. Type: REWARDED, placement: OnLevelSkip, result: failed", 1},
        ReportCase{"RewardedWatched", [](ProbePM& pm) { pm.OnRewardedAdWatched(); }, Channel::Watch,
                   AdType::REWARDED, "OnLevelSkip", "watched",
                   "Ad watch. Type: REWARDED, placement: OnLevelSkip, result: watched", 1},
        ReportCase{"InterstitialReadyOnlyWrites", [](ProbePM& pm) { pm.OnInterstitialReady(); },
                   std::nullopt, AdType::BANNER, "", "", kReady, 1},
        ReportCase{"RewardedLoadedWritesTheInterstitialLine",
                   [](ProbePM& pm) { pm.OnRewardedLoaded(); }, std::nullopt, AdType::BANNER, "", "",
                   kReady, 1}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST(AdsControllerPMBase, RewardedWatchReachesTheGameFlowBeforeItsLogLine) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    std::vector<std::string> order;
    // The game flow subscribes before the analytics controller does.
    auto gameFlow = channels.onAdWatch->SubscribeWithSkip([&](const AdCallbackInfoPtr& info) {
        if (info->adType == AdType::REWARDED) {
            // The count in the text pins the order: 0 lines means the game flow heard of the
            // reward before anything was logged.
            order.push_back("skip with " + std::to_string(rt.lines().size()) + " lines");
        }
    });
    auto analytics = channels.onAdWatch->SubscribeWithSkip(
        [&](const AdCallbackInfoPtr& info) { order.push_back("analytics " + info->result); });
    const AdsSettings settings = Settings(2, 40);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));

    pm->OnRewardedAdWatched();
    EXPECT_EQ(order, (std::vector<std::string>{"skip with 0 lines", "analytics watched"}));
    EXPECT_EQ(rt.lines(), std::vector<std::string>{
                              "Ad watch. Type: REWARDED, placement: OnLevelSkip, result: watched"});
    pm->Dispose();
}

TEST(AdsControllerPMBase, AbsentChannelSkipsTheNoticeButNotTheLine) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    const AdsSettings settings = Settings(2, 40);
    auto ctx = channels.PmCtx(settings);
    ctx.onAdWatch = nullptr;
    ctx.onAdAvailableCheck = nullptr;
    ctx.onRewardedAdRequest = nullptr;
    auto pm = std::make_shared<ProbePM>(ctx);

    pm->OnRewardedAdWatched();
    pm->OnRewardedShowRequest(true);
    // The channel object still exists, but the controller was never given it, so the press must
    // reach nothing.
    channels.onRewardedAdRequest->Notify();
    EXPECT_TRUE(channels.notices.empty());
    EXPECT_EQ(pm->rewardedRequests, 0);
    // One line for each of the two reports, though neither could send its notice.
    EXPECT_EQ(rt.lines().size(), 2u);
    pm->Dispose();
}

TEST(AdsControllerPMBase, EveryNoticeIsANewRecord) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    const AdsSettings settings = Settings(2, 40);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    pm->TryShowInterstitial();
    pm->OnInterstitialClicked();
    pm->OnRewardedAdWatched();
    // The request in front sends no notice; the click and the watch send one each.
    ASSERT_EQ(channels.notices.size(), 2u);
    // Compares the pointers. Were one record reused, the first notice would read watched by now,
    // not clicked.
    EXPECT_NE(channels.notices[0].info, channels.notices[1].info);
    EXPECT_EQ(channels.notices[0].info->result, "clicked");
    EXPECT_EQ(channels.onAdWatch->Value(), channels.notices[1].info);
    pm->Dispose();
}

TEST(AdsControllerPMBase, InitializedReportRecordsTheBannerPlacement) {
    AdsTestRuntime rt;
    AdsTestChannels channels;
    const AdsSettings settings = Settings(2, 40);
    auto pm = std::make_shared<ProbePM>(channels.PmCtx(settings));
    // Records the placement and sends no notice, so the single one expected below comes from the
    // banner start report.
    pm->OnInitialized();
    pm->OnBannerTryToStart(true);
    ASSERT_EQ(channels.notices.size(), 1u);
    EXPECT_EQ(channels.notices[0].info->placement, "on_game_start");
    pm->Dispose();
}

}  // namespace
}  // namespace AdsTests
