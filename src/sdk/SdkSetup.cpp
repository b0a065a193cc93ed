#include "sdk/SdkSetup.h"

#include <memory>

#include "engine/objects/Time.h"
#include "sdk/AdMediationSimulator.h"
#include "sdk/LocalAnalytics.h"
#include "sdk/LocalAttribution.h"
#include "sdk/LocalSocial.h"
#include "sdk/SdkCallLog.h"

namespace Sdk {

namespace {

// The stand-ins of this run, kept so that Uninstall can stop the ad simulator's ticks and
// send what the analytics buffer still holds.
struct Installation {
    std::shared_ptr<AdMediationSimulator> ads;
    std::shared_ptr<LocalAnalytics> analytics;
};

Installation& Installed() {
    static Installation installation;
    return installation;
}

}  // namespace

void Install(const SdkOptions& options) {
    // Ends an earlier installation first, so a repeated Install neither leaves the old simulator
    // attached nor drops buffered events.
    Uninstall();
    auto calls = std::make_shared<SdkCallLog>(options.sdkCallsFile);

    auto ads = std::make_shared<AdMediationSimulator>(options.ads, calls);
    ads->Attach();
    auto analytics = std::make_shared<LocalAnalytics>(options.analyticsFile);

    AdMediationAgent::SetCurrent(ads);
    AnalyticsReporter::SetCurrent(analytics);
    AttributionSdk::SetCurrent(std::make_shared<LocalAttribution>(calls));
    SocialSdk::SetCurrent(std::make_shared<LocalSocial>(
        options.socialOk ? LocalSocial::InitOutcome::Succeeds : LocalSocial::InitOutcome::Fails,
        calls));
    Installed() = Installation{ads, analytics};

    if (options.offline) {
        Engine::Application::SetInternetReachability(
            Engine::Application::NetworkReachability::NotReachable);
    }
}

void Uninstall() {
    Installation installation = std::exchange(Installed(), {});
    if (installation.ads)
        installation.ads->Detach();
    if (installation.analytics)
        installation.analytics->SendEventsBuffer();
    AdMediationAgent::SetCurrent(nullptr);
    AnalyticsReporter::SetCurrent(nullptr);
    AttributionSdk::SetCurrent(nullptr);
    SocialSdk::SetCurrent(nullptr);
}

}  // namespace Sdk
