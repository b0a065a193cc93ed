/*
 * Connects the advertisement rules to the mediation SDK in both directions. Init starts the SDK
 * and registers one wrapped member function for each event; from then on the base class asks for
 * advertisements through the TryShow overrides, and the SDK's events come back through the
 * wrappers into the report operations. Opened, closed and rewarded events also drive the sound.
 * Interstitials run in a cycle: one is loaded at Init, shown when the rules ask, and the next is
 * loaded on its close.
 */
#include "ads/AdsControllerPmIronSource.h"

#include <utility>

namespace Orbant::Ads {

namespace {

Sdk::AdMediationAgent& Agent() {
    return Sdk::AdMediationAgent::Current();
}

}  // namespace

AdsControllerPmIronSource::AdsControllerPmIronSource(Ctx ctx)
    : AdsControllerPMBase(std::move(ctx)) {}

template <class... Args>
std::function<void(Args...)> AdsControllerPmIronSource::Handler(
    void (AdsControllerPmIronSource::*handler)(Args...)) {
    // The cell holds a plain pointer to the binding. A weak reference to it lets the handler
    // notice that the binding is gone without keeping it alive.
    std::weak_ptr<AdsControllerPmIronSource*> self = _self;
    return [self, handler](Args... args) {
        // The lock holds the cell for the length of the call, so the pointer in it stays readable
        // even if the handler leads to OnDispose, which resets _self.
        auto alive = self.lock();
        if (!alive || (*alive)->IsDisposed())
            return;
        ((*alive)->*handler)(args...);
    };
}

// Meant to run once for each binding, as every run adds all the handlers again. The SDK is started
// before anything is loaded.
void AdsControllerPmIronSource::Init() {
    Agent().Init(ctx().settings->ironSourceAppKey,
                 {Sdk::AdUnit::RewardedVideo, Sdk::AdUnit::Interstitial, Sdk::AdUnit::Offerwall,
                  Sdk::AdUnit::Banner});
    Agent().ValidateIntegration();
    InitBanners();
    InitInterstitial();
    InitRewarded();
}

void AdsControllerPmIronSource::InitBanners() {
    // The SDK reports the load only after Init has returned, so the handlers registered right
    // after the request hear it.
    Agent().LoadBanner(Sdk::BannerSize::Standard, Sdk::BannerPosition::Bottom);
    auto& events = Agent().Events();
    events.bannerLoaded.Add(Handler(&AdsControllerPmIronSource::BannerAdLoadedEvent));
    events.bannerLoadFailed.Add(Handler(&AdsControllerPmIronSource::BannerAdLoadFailedEvent));
    events.bannerClicked.Add(Handler(&AdsControllerPmIronSource::BannerAdClickedEvent));
    events.bannerScreenPresented.Add(
        Handler(&AdsControllerPmIronSource::BannerAdScreenPresentedEvent));
    events.bannerScreenDismissed.Add(
        Handler(&AdsControllerPmIronSource::BannerAdScreenDismissedEvent));
    events.bannerLeftApplication.Add(
        Handler(&AdsControllerPmIronSource::BannerAdLeftApplicationEvent));
}

// The handlers go in before the load is requested, so a ready or failed event is heard however
// soon it comes.
void AdsControllerPmIronSource::InitInterstitial() {
    auto& events = Agent().Events();
    events.interstitialReady.Add(Handler(&AdsControllerPmIronSource::InterstitialAdReadyEvent));
    events.interstitialLoadFailed.Add(
        Handler(&AdsControllerPmIronSource::InterstitialAdLoadFailedEvent));
    events.interstitialShowSucceeded.Add(
        Handler(&AdsControllerPmIronSource::InterstitialAdShowSucceededEvent));
    events.interstitialShowFailed.Add(
        Handler(&AdsControllerPmIronSource::InterstitialAdShowFailedEvent));
    events.interstitialClicked.Add(Handler(&AdsControllerPmIronSource::InterstitialAdClickedEvent));
    events.interstitialOpened.Add(Handler(&AdsControllerPmIronSource::InterstitialAdOpenedEvent));
    events.interstitialClosed.Add(Handler(&AdsControllerPmIronSource::InterstitialAdClosedEvent));
    Agent().LoadInterstitial();
}

void AdsControllerPmIronSource::InitRewarded() {
    // No rewarded load is ever asked for: the SDK loads rewarded videos by itself and tells of
    // them through the availability event.
    auto& events = Agent().Events();
    events.rewardedVideoOpened.Add(Handler(&AdsControllerPmIronSource::RewardedVideoAdOpenedEvent));
    events.rewardedVideoClicked.Add(
        Handler(&AdsControllerPmIronSource::RewardedVideoAdClickedEvent));
    events.rewardedVideoClosed.Add(Handler(&AdsControllerPmIronSource::RewardedVideoAdClosedEvent));
    events.rewardedVideoAvailabilityChanged.Add(
        Handler(&AdsControllerPmIronSource::RewardedVideoAvailabilityChangedEvent));
    events.rewardedVideoStarted.Add(
        Handler(&AdsControllerPmIronSource::RewardedVideoAdStartedEvent));
    events.rewardedVideoEnded.Add(Handler(&AdsControllerPmIronSource::RewardedVideoAdEndedEvent));
    events.rewardedVideoRewarded.Add(
        Handler(&AdsControllerPmIronSource::RewardedVideoAdRewardedEvent));
    events.rewardedVideoShowFailed.Add(
        Handler(&AdsControllerPmIronSource::RewardedVideoAdShowFailedEvent));
}

void AdsControllerPmIronSource::TryShowInterstitial() {
    // The base call comes first because both reports below read the placement it stores.
    AdsControllerPMBase::TryShowInterstitial();
    // With nothing ready the attempt ends in a "not_available" notice; it is not queued for later,
    // and the next try comes with a later level change that passes the gate.
    if (!Agent().IsInterstitialReady()) {
        OnInterstitialShowRequest(false);
        return;
    }
    // Reported before the show call, so the availability notice precedes the start notice even if
    // the SDK answers from within ShowInterstitial.
    OnInterstitialShowRequest(true);
    Agent().ShowInterstitial();
}

void AdsControllerPmIronSource::HideBanner() {
    Agent().HideBanner();
}

// No base call is needed here, as the rewarded placement is a constant. The order of report and
// show is the same as for interstitials.
void AdsControllerPmIronSource::TryShowRewarded() {
    if (!Agent().IsRewardedVideoAvailable()) {
        OnRewardedShowRequest(false);
        return;
    }
    OnRewardedShowRequest(true);
    Agent().ShowRewardedVideo();
}

void AdsControllerPmIronSource::OnApplicationPause(bool isPaused) {
    Agent().OnApplicationPause(isPaused);
}

void AdsControllerPmIronSource::OnDispose() {
    AdsControllerPMBase::OnDispose();
    // Dropping the only lasting reference makes every later lock fail, so the handlers the SDK
    // still holds turn into no-ops.
    _self.reset();
}

// A banner has no separate show call, so a finished load counts as its successful start and a
// failed load as a failed one.
void AdsControllerPmIronSource::BannerAdLoadedEvent() {
    OnBannerTryToStart(true);
}

void AdsControllerPmIronSource::BannerAdLoadFailedEvent(const Sdk::AdError& error) {
    (void)error;
    OnBannerTryToStart(false);
}

void AdsControllerPmIronSource::BannerAdClickedEvent() {
    OnBannerClicked();
}

// The three empty banner handlers are registered but change nothing: banners affect neither sound
// nor time.
void AdsControllerPmIronSource::BannerAdScreenPresentedEvent() {}

void AdsControllerPmIronSource::BannerAdScreenDismissedEvent() {}

void AdsControllerPmIronSource::BannerAdLeftApplicationEvent() {}

void AdsControllerPmIronSource::InterstitialAdReadyEvent() {
    OnInterstitialReady();
}

void AdsControllerPmIronSource::InterstitialAdLoadFailedEvent(const Sdk::AdError& error) {
    // No new load: the next one is asked for after the next close.
    (void)error;
}

// Show succeeded sends the start notice and freezes time, while the opened event below handles
// only the sound. Neither relies on the other having come first.
void AdsControllerPmIronSource::InterstitialAdShowSucceededEvent() {
    OnInterstitialTryToStart(true);
}

void AdsControllerPmIronSource::InterstitialAdShowFailedEvent(const Sdk::AdError& error) {
    (void)error;
    OnInterstitialTryToStart(false);
}

void AdsControllerPmIronSource::InterstitialAdClickedEvent() {
    OnInterstitialClicked();
}

void AdsControllerPmIronSource::InterstitialAdOpenedEvent() {
    _sounds.OnOpened();
}

// Ends what the opened and show-succeeded events began: sound first, then the time scale and the
// cooldown stamp.
void AdsControllerPmIronSource::InterstitialAdClosedEvent() {
    _sounds.OnClosed();
    OnInterstitialHidden();
    // Apart from the load in InitInterstitial this is the only request for an interstitial, so
    // without it no second one would be loaded.
    Agent().LoadInterstitial();
}

// A rewarded video changes only the sound state; unlike an interstitial it does not freeze time.
void AdsControllerPmIronSource::RewardedVideoAdOpenedEvent() {
    _sounds.OnOpened();
}

void AdsControllerPmIronSource::RewardedVideoAdClickedEvent(const Sdk::AdPlacement& placement) {
    (void)placement;
}

void AdsControllerPmIronSource::RewardedVideoAdClosedEvent() {
    _sounds.OnClosed();
}

// Only a change to available is passed on. Losing the video is not reported here; TryShowRewarded
// asks the SDK afresh each time.
void AdsControllerPmIronSource::RewardedVideoAvailabilityChangedEvent(bool available) {
    if (available)
        OnRewardedLoaded();
}

void AdsControllerPmIronSource::RewardedVideoAdStartedEvent() {
    OnRewardedTryToStart(true);
}

void AdsControllerPmIronSource::RewardedVideoAdEndedEvent() {}

void AdsControllerPmIronSource::RewardedVideoAdRewardedEvent(const Sdk::AdPlacement& placement) {
    (void)placement;
    // Only marks the reward, whose sound waits for the close, while the "watched" notice goes out
    // at once.
    _sounds.OnRewarded();
    OnRewardedAdWatched();
}

// The error's details are dropped; listeners learn only the result "failed".
void AdsControllerPmIronSource::RewardedVideoAdShowFailedEvent(const Sdk::AdError& error) {
    (void)error;
    OnRewardedTryToStart(false);
}

}  // namespace Orbant::Ads
