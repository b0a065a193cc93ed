/*
 * Turns level loads, rewarded requests and the ad callbacks into stored placements, notices and a
 * stopped game clock. A request first stores the placement for its ad type, and the later
 * callbacks of that type read it back, so it has to be set before they run. Report makes each such
 * outcome a record on one of three channels plus a log line. An interstitial that starts freezes
 * time; hiding it restores the time scale and restarts the cooldown.
 */
#include "ads/AdsControllerPMBase.h"

#include <stdexcept>
#include <utility>

#include "engine/objects/Time.h"
#include "framework/DebugLog.h"

namespace Orbant::Ads {

namespace {

constexpr std::string_view kShowRequestLog = "Ad show request. ";
constexpr std::string_view kTryToStartLog = "Ad try to start. ";
constexpr std::string_view kWatchLog = "Ad watch. ";

constexpr const char* kInterstitialPlacement = "on_level_complete";
constexpr const char* kBannerPlacement = "on_game_start";

// A good outcome reads "success" for checks and starts alike, so a listener tells the two apart by
// the channel, not by the result.
const char* Availability(bool success) {
    return success ? "success" : kNotAvailableResult;
}
const char* StartOutcome(bool success) {
    return success ? "success" : kFailedResult;
}

}  // namespace

AdsControllerPMBase::AdsControllerPMBase(Ctx ctx) : _ctx(std::move(ctx)) {
    if (_ctx.settings == nullptr) {
        throw std::invalid_argument("AdsControllerPMBase: the ads settings are missing");
    }
    // Each of the three inputs may be empty and is then not listened to. The handlers capture a
    // bare `this`, so no subscription may outlive the object.
    if (_ctx.onLevelLoaded) {
        AddUnsafe(_ctx.onLevelLoaded->SubscribeWithSkip(
            [this](int levelIndex) { OnLevelLoaded(levelIndex); }));
    }
    if (_ctx.onRewardedAdRequest) {
        AddUnsafe(
            _ctx.onRewardedAdRequest->Subscribe([this] { RequestRewarded(kLevelSkipPlacement); }));
    }
    if (_ctx.onRewardedHintRequest) {
        AddUnsafe(
            _ctx.onRewardedHintRequest->Subscribe([this] { RequestRewarded(kHintPlacement); }));
    }
}

void AdsControllerPMBase::TryShowInterstitial() {
    interstitialLastRequestPlacement = kInterstitialPlacement;
}

void AdsControllerPMBase::TryShowBanner() {
    bannerLastRequestPlacement = kBannerPlacement;
}

void AdsControllerPMBase::RequestRewarded(const char* placement) {
    // Skip and hint requests share this one field, so the latest request names the notices that
    // follow. It is set before the show call so that a notice raised during that call already
    // carries it.
    rewardedLastRequestPlacement = placement;
    TryShowRewarded();
}

void AdsControllerPMBase::OnLevelLoaded(int levelIndex) {
    // While firstLoad is set, a load only records its index. After that a repeat of the same index
    // is ignored: loads 4, 4, 5 reach OnNewLevelLoaded once, with 5.
    if (firstLoad) {
        firstLoad = false;
    } else if (levelIndex != currentLoadedLevelIndex) {
        OnNewLevelLoaded(levelIndex);
    }
    currentLoadedLevelIndex = levelIndex;
}

void AdsControllerPMBase::OnNewLevelLoaded(int levelIndex) {
    if (levelIndex < _ctx.settings->interstitialFirstLevelIndex)
        return;
    // Counted from when the last interstitial was hidden. With a cooldown of 30 and a hide at 100,
    // a load at 129 returns early and one at 130 goes on to the request.
    const float elapsed = Engine::Time::realtimeSinceStartup() - lastInterstitialAdShowingTime;
    // An elapsed time equal to the cooldown passes.
    if (_ctx.settings->interstitialAdCooldown > elapsed)
        return;
    TryShowInterstitial();
}

void AdsControllerPMBase::FreezeTime() {
    // Only the first freeze saves the scale. A second one would read back 0, and the unfreeze
    // would then leave the game stopped.
    if (!_timeFrozen) {
        lastTimeScale = Engine::Time::timeScale();
        _timeFrozen = true;
    }
    Engine::Time::SetTimeScale(0);
}

void AdsControllerPMBase::UnfreezeTime() {
    // Without a freeze before it, the time scale the close finds is the one to keep.
    if (!_timeFrozen)
        return;
    // Cleared so that a second unfreeze cannot overwrite a time scale set since the first.
    _timeFrozen = false;
    Engine::Time::SetTimeScale(lastTimeScale);
}

void AdsControllerPMBase::Report(
    const std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>>& channel,
    AdCallbackInfo::AdType adType, const std::string& placement, const char* result,
    std::string_view logPrefix) {
    // The placement is copied into the record before anyone is notified, so a listener that makes
    // a new request cannot alter this notice or its log line. With an empty channel the line is
    // still logged.
    auto info = std::make_shared<AdCallbackInfo>();
    info->adType = adType;
    info->placement = placement;
    info->result = result;
    if (channel)
        channel->Notify(info);
    std::string line(logPrefix);
    line += "Type: " + ToString(info->adType) + ", placement: " + info->placement +
            ", result: " + info->result;
    Framework::DebugLog::Log(line);
}

void AdsControllerPMBase::OnInitialized() {
    TryShowBanner();
}

void AdsControllerPMBase::OnInterstitialReady() {
    Framework::DebugLog::Log("[AdsControllerPMBase] Interstitial is ready");
}

void AdsControllerPMBase::OnInterstitialHidden() {
    UnfreezeTime();
    // Taken at the hide, so the time the advertisement was on screen does not count towards the
    // cooldown.
    lastInterstitialAdShowingTime = Engine::Time::realtimeSinceStartup();
}

void AdsControllerPMBase::OnInterstitialShowRequest(bool success) {
    Report(_ctx.onAdAvailableCheck, AdCallbackInfo::AdType::INTERSTITIAL,
           interstitialLastRequestPlacement, Availability(success), kShowRequestLog);
}

void AdsControllerPMBase::OnInterstitialTryToStart(bool success) {
    Report(_ctx.onAdStartAttempt, AdCallbackInfo::AdType::INTERSTITIAL,
           interstitialLastRequestPlacement, StartOutcome(success), kTryToStartLog);
    // A failed start leaves the clock alone, since the matching unfreeze comes from the hide of an
    // interstitial that did open.
    if (success)
        FreezeTime();
}

void AdsControllerPMBase::OnInterstitialClicked() {
    Report(_ctx.onAdWatch, AdCallbackInfo::AdType::INTERSTITIAL, interstitialLastRequestPlacement,
           "clicked", kWatchLog);
}

void AdsControllerPMBase::OnBannerShowRequest(bool success) {
    Report(_ctx.onAdAvailableCheck, AdCallbackInfo::AdType::BANNER, bannerLastRequestPlacement,
           Availability(success), kShowRequestLog);
}

void AdsControllerPMBase::OnBannerTryToStart(bool success) {
    Report(_ctx.onAdStartAttempt, AdCallbackInfo::AdType::BANNER, bannerLastRequestPlacement,
           StartOutcome(success), kTryToStartLog);
}

void AdsControllerPMBase::OnBannerClicked() {
    Report(_ctx.onAdWatch, AdCallbackInfo::AdType::BANNER, bannerLastRequestPlacement, "clicked",
           kWatchLog);
}

void AdsControllerPMBase::OnRewardedLoaded() {
    Framework::DebugLog::Log("[AdsControllerPMBase] Interstitial is ready");
}

void AdsControllerPMBase::OnRewardedAdWatched() {
    // Skip and hint videos both arrive here as REWARDED on the same channel; the placement is what
    // tells a listener which one was watched.
    Report(_ctx.onAdWatch, AdCallbackInfo::AdType::REWARDED, rewardedLastRequestPlacement,
           "watched", kWatchLog);
}

void AdsControllerPMBase::OnRewardedShowRequest(bool success) {
    Report(_ctx.onAdAvailableCheck, AdCallbackInfo::AdType::REWARDED, rewardedLastRequestPlacement,
           Availability(success), kShowRequestLog);
}

void AdsControllerPMBase::OnRewardedTryToStart(bool success) {
    Report(_ctx.onAdStartAttempt, AdCallbackInfo::AdType::REWARDED, rewardedLastRequestPlacement,
           StartOutcome(success), kTryToStartLog);
}

}  // namespace Orbant::Ads
