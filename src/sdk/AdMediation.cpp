/*
 * Keeps the process-wide choice of ad agent: both static functions forward to one
 * InstalledService, which pairs the agent interface with the idle class used as its fallback.
 * Callers therefore get a reference from Current without a null check.
 */
#include "sdk/AdMediation.h"

#include <utility>

#include "sdk/InstalledService.h"

namespace Sdk {

namespace {

// Stands in while no SDK is installed: nothing loads, nothing is ever available.
class IdleAdMediationAgent final : public AdMediationAgent {
public:
    void Init(const std::string& /*appKey*/, const std::vector<AdUnit>& /*adUnits*/) override {}
    void ValidateIntegration() override {}
    void LoadBanner(BannerSize /*size*/, BannerPosition /*position*/) override {}
    void HideBanner() override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void OnApplicationPause(bool /*paused*/) override {}
    AdMediationEvents& Events() override { return _events; }

private:
    // Gives handlers a real place to register while idle. Nothing in this class raises these
    // events or passes the handlers on to another agent.
    AdMediationEvents _events;
};

using Installed = InstalledService<AdMediationAgent, IdleAdMediationAgent>;

}  // namespace

AdMediationAgent& AdMediationAgent::Current() {
    return Installed::Current();
}

void AdMediationAgent::SetCurrent(std::shared_ptr<AdMediationAgent> agent) {
    Installed::Install(std::move(agent));
}

}  // namespace Sdk
