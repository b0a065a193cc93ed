#include "sdk/AdMediation.h"

#include <utility>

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
    AdMediationEvents _events;
};

std::shared_ptr<AdMediationAgent>& Installed() {
    static std::shared_ptr<AdMediationAgent> agent;
    return agent;
}

}  // namespace

AdMediationAgent& AdMediationAgent::Current() {
    auto& installed = Installed();
    if (!installed)
        installed = std::make_shared<IdleAdMediationAgent>();
    return *installed;
}

void AdMediationAgent::SetCurrent(std::shared_ptr<AdMediationAgent> agent) {
    Installed() = std::move(agent);
}

}  // namespace Sdk
