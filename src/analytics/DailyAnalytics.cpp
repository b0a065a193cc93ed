/*
 * Fills a parameter set of its own for one event and sends the events buffer straight after
 * reporting it.
 */
#include "analytics/DailyAnalytics.h"

#include "sdk/Analytics.h"

namespace Game {

void SendDailyComplete(const std::string& date, int moves) {
    Sdk::EventParameters parameters;
    parameters.Set("date", date);
    parameters.Set("moves", moves);
    auto& reporter = Sdk::AnalyticsReporter::Current();
    reporter.ReportEvent("daily_complete", parameters);
    reporter.SendEventsBuffer();
}

}  // namespace Game
