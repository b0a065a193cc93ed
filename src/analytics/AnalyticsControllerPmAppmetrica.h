#pragma once

#include <string>

#include "analytics/AnalyticsControllerPmBase.h"
#include "sdk/Analytics.h"

namespace Game {

// Reports to the analytics SDK: "level_start", "level_complete", "level_fail", "level_retry",
// "hint_shown" and "level_stuck" with the one-based "level", and "video_ads_available",
// "video_ads_started" and "video_ads_watch" with "ad_type", "placement", "result" and "connection",
// each event followed by a send of the events buffer.
class AnalyticsControllerPmAppmetrica final : public AnalyticsControllerPmBase {
public:
    // Which progress event to send.
    enum class AnalyticsEventType { START = 0, FAIL = 1, COMPLETE = 2, RETRY, HINT, STUCK };

    // Subscribes through the base; the SDK's instance is obtained anew at every report.
    explicit AnalyticsControllerPmAppmetrica(Ctx ctx);

    // Each handler clears the parameters, sets its own in order, reports and sends.

    void OnLevelStart() override;
    void OnLevelComplete() override;
    void OnLevelFailed() override;
    void OnAdAvailableCheck(const Orbant::Ads::AdCallbackInfoPtr& info) override;
    void OnAdTryToStart(const Orbant::Ads::AdCallbackInfoPtr& info) override;
    void OnAdWatch(const Orbant::Ads::AdCallbackInfoPtr& info) override;
    void OnLevelRetry() override;
    void OnHintShown() override;
    void OnLevelStuck() override;

private:
    void SendAnalyticsProgressEvent(AnalyticsEventType eventType);
    void SendAdInfoEvent(const std::string& eventName,
                         const Orbant::Ads::AdCallbackInfoPtr& adInfo);

    // Cleared and refilled for every event.
    Sdk::EventParameters appMetricaReportData;
};

}  // namespace Game
