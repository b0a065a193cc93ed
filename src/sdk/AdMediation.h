#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/SdkEvent.h"

namespace Sdk {

// Why a load or a show did not happen. The game passes it on unread.
struct AdError {
    int code = 0;
    std::string description;
};

// The placement a rewarded video was shown under, with the reward it grants.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// The kinds of advertisement the SDK can be started for.
enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };

// Banner sizes; the standard one is a 320x50 strip scaled to the screen width.
enum class BannerSize { Standard };

// Where on the screen a banner sits.
enum class BannerPosition { Top, Bottom };

// Every event the ad-mediation SDK raises, each with its own handler list. Events are raised
// on the main thread, from the engine's frame ticks.
struct AdMediationEvents {
    SdkEvent<> bannerLoaded;
    SdkEvent<const AdError&> bannerLoadFailed;
    SdkEvent<> bannerClicked;
    SdkEvent<> bannerScreenPresented;
    SdkEvent<> bannerScreenDismissed;
    SdkEvent<> bannerLeftApplication;

    SdkEvent<> interstitialReady;
    SdkEvent<const AdError&> interstitialLoadFailed;
    SdkEvent<> interstitialShowSucceeded;
    SdkEvent<const AdError&> interstitialShowFailed;
    SdkEvent<> interstitialClicked;
    SdkEvent<> interstitialOpened;
    SdkEvent<> interstitialClosed;

    SdkEvent<> rewardedVideoOpened;
    SdkEvent<const AdPlacement&> rewardedVideoClicked;
    SdkEvent<> rewardedVideoClosed;
    SdkEvent<bool> rewardedVideoAvailabilityChanged;
    SdkEvent<> rewardedVideoStarted;
    SdkEvent<> rewardedVideoEnded;
    SdkEvent<const AdPlacement&> rewardedVideoRewarded;
    SdkEvent<const AdError&> rewardedVideoShowFailed;
};

// The ad-mediation SDK's single agent object: it loads and shows banner, interstitial and
// rewarded advertisements and reports what happens through its events.
class AdMediationAgent {
public:
    virtual ~AdMediationAgent() = default;

    // The installed agent; while none is installed, an idle one that serves no advertisement.
    [[nodiscard]] static AdMediationAgent& Current();
    // Installs the agent the game talks to (null puts the idle one back).
    static void SetCurrent(std::shared_ptr<AdMediationAgent> agent);

    // Starts the SDK under the application key for the listed ad units.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;
    // Checks the SDK's set-up; reports nothing back.
    virtual void ValidateIntegration() = 0;
    // Loads a banner, which is displayed once loaded; the load or its failure is reported.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    // The banner is no longer shown.
    virtual void HideBanner() = 0;
    // Loads an interstitial; ready or load failure is reported.
    virtual void LoadInterstitial() = 0;
    // True when an interstitial can be shown now.
    [[nodiscard]] virtual bool IsInterstitialReady() = 0;
    // Shows the interstitial: show succeeded or failed is reported, then clicks and the close.
    virtual void ShowInterstitial() = 0;
    // True when a rewarded video can be shown now.
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() = 0;
    // Shows the rewarded video: started or show failed is reported, then the reward.
    virtual void ShowRewardedVideo() = 0;
    // Tells the SDK that the application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) = 0;
    // Where handlers for the SDK's events are registered.
    [[nodiscard]] virtual AdMediationEvents& Events() = 0;
};

}  // namespace Sdk
