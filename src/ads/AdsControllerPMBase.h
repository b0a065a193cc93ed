#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "ads/AdCallbackInfo.h"
#include "data/ContentProvider.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Orbant::Ads {

using AdsSettings = GameData::AdsSettings;

// The rules for advertisements, free of any SDK: the interstitial gate between levels (first
// level index and a cooldown on real time from the last close), the rewarded request of the
// skip-level button, the time freeze while an interstitial runs, and the notices on the three
// advertisement channels. A binding derives from it, implements the abstract operations with
// SDK calls and reports the SDK's events through the report operations.
class AdsControllerPMBase : public Framework::BaseDisposable {
public:
    // The notice channels, the two inputs and the settings, in this order, then the hint
    // button's request for its rewarded video.
    struct Ctx {
        std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>> onAdAvailableCheck;
        std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>> onAdStartAttempt;
        std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>> onAdWatch;
        std::shared_ptr<const Reactive::IReadOnlyReactiveEvent<int>> onLevelLoaded;
        std::shared_ptr<const Reactive::IReadOnlyReactiveTrigger> onRewardedAdRequest;
        const AdsSettings* settings = nullptr;
        // A paid hint asks for its rewarded video; may be left empty.
        std::shared_ptr<const Reactive::IReadOnlyReactiveTrigger> onRewardedHintRequest;
    };

    // The binding starts the SDK.
    virtual void Init() = 0;
    // Records the placement "on_level_complete"; the binding then asks the SDK.
    virtual void TryShowInterstitial();
    // Records the placement "on_game_start".
    virtual void TryShowBanner();
    // The binding hides the SDK banner.
    virtual void HideBanner() = 0;
    // The binding asks the SDK for a rewarded advertisement, under the placement recorded
    // for it.
    virtual void TryShowRewarded() = 0;

    // When the last interstitial was closed, in seconds of real time since start-up.
    [[nodiscard]] float LastInterstitialAdShowingTime() const {
        return lastInterstitialAdShowingTime;
    }
    // The placement of the last interstitial request ("on_level_complete" once there was one).
    [[nodiscard]] const std::string& InterstitialLastRequestPlacement() const {
        return interstitialLastRequestPlacement;
    }
    // The placement of the last banner request; empty unless OnInitialized ran.
    [[nodiscard]] const std::string& BannerLastRequestPlacement() const {
        return bannerLastRequestPlacement;
    }
    // The placement of the last rewarded request: "OnLevelSkip" until a paid hint asks.
    [[nodiscard]] const std::string& RewardedLastRequestPlacement() const {
        return rewardedLastRequestPlacement;
    }
    // The index of the last level-loaded notice.
    [[nodiscard]] int CurrentLoadedLevelIndex() const { return currentLoadedLevelIndex; }
    // True until the first level-loaded notice.
    [[nodiscard]] bool FirstLoad() const { return firstLoad; }

protected:
    // Subscribes the gate to the level-loaded notices made from now on and, when the channel
    // is given, the rewarded requests to the skip-level and the hint triggers. The settings are
    // required.
    explicit AdsControllerPMBase(Ctx ctx);

    // The record the model was built with.
    [[nodiscard]] const Ctx& ctx() const { return _ctx; }

    // Report operations, called by the binding when the SDK reports. Each sends a new notice
    // on its channel (skipped when the channel is absent) and then writes its log line.
    void OnInitialized();
    void OnInterstitialReady();
    // The interstitial was closed: time runs again and the cooldown starts.
    void OnInterstitialHidden();
    void OnInterstitialShowRequest(bool success);
    // A successful start freezes time after the notice and the log line.
    void OnInterstitialTryToStart(bool success);
    void OnInterstitialClicked();
    void OnBannerShowRequest(bool success);
    void OnBannerTryToStart(bool success);
    void OnBannerClicked();
    void OnRewardedLoaded();
    void OnRewardedAdWatched();
    void OnRewardedShowRequest(bool success);
    void OnRewardedTryToStart(bool success);

private:
    void OnLevelLoaded(int levelIndex);
    void OnNewLevelLoaded(int levelIndex);
    // Records whose rewarded video the next reports are about, then asks the binding.
    void RequestRewarded(const char* placement);
    void FreezeTime();
    void UnfreezeTime();
    void Report(const std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>>& channel,
                AdCallbackInfo::AdType adType, const std::string& placement, const char* result,
                std::string_view logPrefix);

    Ctx _ctx;
    float lastInterstitialAdShowingTime = std::numeric_limits<float>::lowest();
    std::string interstitialLastRequestPlacement;
    std::string bannerLastRequestPlacement;
    // A rewarded video plays for one request at a time (its card takes the pointer), so its
    // reports, up to the reward, belong to the last request.
    std::string rewardedLastRequestPlacement = kLevelSkipPlacement;
    int currentLoadedLevelIndex = 0;
    bool firstLoad = true;
    float lastTimeScale = 0;
    // True from a freeze to the unfreeze that ends it, so that a second start report cannot
    // save the frozen scale of 0 as the one to restore.
    bool _timeFrozen = false;
};

}  // namespace Orbant::Ads
