/*
 * Turns each level or advertisement notice into one analytics event and sends it at once. The base
 * class's subscriptions call the handlers; each handler picks an event and goes through one of two
 * senders, one for level progress and one for advertisements. Both senders refill the same
 * parameter member, so they have to run one at a time and clear it first.
 */
#include "analytics/AnalyticsControllerPmAppmetrica.h"

#include <utility>

#include "data/LevelIndex.h"
#include "engine/objects/Time.h"

namespace Game {

using Orbant::Ads::AdCallbackInfoPtr;

namespace {

const char* EventName(AnalyticsControllerPmAppmetrica::AnalyticsEventType eventType) {
    switch (eventType) {
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::START:
            return "level_start";
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::FAIL:
            return "level_fail";
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::COMPLETE:
            return "level_complete";
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::RETRY:
            return "level_retry";
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::HINT:
            return "hint_shown";
        case AnalyticsControllerPmAppmetrica::AnalyticsEventType::STUCK:
            return "level_stuck";
    }
    // Reached only by a value outside the enumeration, such as 6; it keeps the function returning
    // a valid string.
    return "level_start";
}

// Carrier data and a local network both count as a connection.
bool HasConnection() {
    return Engine::Application::internetReachability() !=
           Engine::Application::NetworkReachability::NotReachable;
}

}  // namespace

AnalyticsControllerPmAppmetrica::AnalyticsControllerPmAppmetrica(Ctx ctx)
    : AnalyticsControllerPmBase(std::move(ctx)) {}

void AnalyticsControllerPmAppmetrica::OnLevelStart() {
    SendAnalyticsProgressEvent(AnalyticsEventType::START);
}

void AnalyticsControllerPmAppmetrica::OnLevelComplete() {
    SendAnalyticsProgressEvent(AnalyticsEventType::COMPLETE);
}

void AnalyticsControllerPmAppmetrica::OnLevelFailed() {
    SendAnalyticsProgressEvent(AnalyticsEventType::FAIL);
}

void AnalyticsControllerPmAppmetrica::OnLevelRetry() {
    SendAnalyticsProgressEvent(AnalyticsEventType::RETRY);
}

void AnalyticsControllerPmAppmetrica::OnHintShown() {
    SendAnalyticsProgressEvent(AnalyticsEventType::HINT);
}

void AnalyticsControllerPmAppmetrica::OnLevelStuck() {
    SendAnalyticsProgressEvent(AnalyticsEventType::STUCK);
}

void AnalyticsControllerPmAppmetrica::OnAdAvailableCheck(const AdCallbackInfoPtr& info) {
    SendAdInfoEvent("video_ads_available", info);
}

void AnalyticsControllerPmAppmetrica::OnAdTryToStart(const AdCallbackInfoPtr& info) {
    SendAdInfoEvent("video_ads_started", info);
}

// Clicks and watched videos share this event name, so a count of the event alone is not a count of
// watched videos.
void AnalyticsControllerPmAppmetrica::OnAdWatch(const AdCallbackInfoPtr& info) {
    SendAdInfoEvent("video_ads_watch", info);
}

void AnalyticsControllerPmAppmetrica::SendAnalyticsProgressEvent(AnalyticsEventType eventType) {
    // Without the clear, a level event sent after an advertisement would still carry its ad_type,
    // placement, result and connection.
    appMetricaReportData.Clear();
    // The one-based level number, read when the event is sent.
    const int levelIndex = ctx().levelIndex ? ctx().levelIndex->Value() : 0;
    // Without a levelIndex channel the index is 0, so the event looks like one from the first
    // level.
    appMetricaReportData.Set("level", GameData::LevelNumber(levelIndex));
    auto& reporter = Sdk::AnalyticsReporter::Current();
    reporter.ReportEvent(EventName(eventType), appMetricaReportData);
    reporter.SendEventsBuffer();
}

void AnalyticsControllerPmAppmetrica::SendAdInfoEvent(const std::string& eventName,
                                                      const AdCallbackInfoPtr& adInfo) {
    appMetricaReportData.Clear();
    // Takes the place of a null notice, which is still reported, with default fields. It is a
    // named local so that the reference below stays valid until the report is made.
    Orbant::Ads::AdCallbackInfo empty;
    const Orbant::Ads::AdCallbackInfo& info = adInfo ? *adInfo : empty;
    appMetricaReportData.Set("ad_type", Orbant::Ads::ToString(info.adType));
    appMetricaReportData.Set("placement", info.placement);
    appMetricaReportData.Set("result", info.result);
    // Read at sending time, so it describes the network as the notice is handled, not as the
    // advertisement was requested.
    appMetricaReportData.Set("connection", HasConnection());
    auto& reporter = Sdk::AnalyticsReporter::Current();
    reporter.ReportEvent(eventName, appMetricaReportData);
    reporter.SendEventsBuffer();
}

}  // namespace Game
