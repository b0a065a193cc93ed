#pragma once

#include <functional>
#include <memory>

#include "ads/AdSounds.h"
#include "ads/AdsControllerPMBase.h"
#include "sdk/AdMediation.h"

namespace Orbant::Ads {

// The ads controller bound to the ad-mediation SDK: the abstract operations become SDK calls
// and every SDK event is handed to the base class's report operations. All rules stay in the
// base class; the binding keeps no state of its own.
class AdsControllerPmIronSource final : public AdsControllerPMBase {
public:
    // Passes the record straight to the rules.
    explicit AdsControllerPmIronSource(Ctx ctx);

    // Starts the SDK, validates the set-up, loads the banner, loads the first interstitial and
    // registers every event handler.
    void Init() override;
    // Records the placement, then shows the interstitial if the SDK has one ready.
    void TryShowInterstitial() override;
    // Hides the SDK's banner; nothing in the game calls it.
    void HideBanner() override;
    // Shows the rewarded video if the SDK has one available.
    void TryShowRewarded() override;
    // Passes the application's pause state on to the SDK, as mediation SDKs expect of the
    // app's own pause and resume.
    void OnApplicationPause(bool isPaused);

protected:
    void OnDispose() override;

private:
    void InitBanners();
    void InitInterstitial();
    void InitRewarded();

    // Wraps a handler so that it does nothing once the binding has been disposed or is gone:
    // the SDK keeps its handlers for the whole run.
    template <class... Args>
    std::function<void(Args...)> Handler(void (AdsControllerPmIronSource::*handler)(Args...));

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const Sdk::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();

    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const Sdk::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const Sdk::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();

    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClickedEvent(const Sdk::AdPlacement& placement);
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const Sdk::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const Sdk::AdError& error);

    AdSounds _sounds;
    // Lives exactly as long as the binding; the registered handlers hold it weakly.
    std::shared_ptr<AdsControllerPmIronSource*> _self =
        std::make_shared<AdsControllerPmIronSource*>(this);
};

}  // namespace Orbant::Ads
