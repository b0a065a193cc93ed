/*
 * Keeps event parameters as an ordered list searched from the front, and gives access to the
 * reporter in use through a slot private to this source file.
 */
#include "sdk/Analytics.h"

#include <algorithm>

#include "sdk/InstalledService.h"

namespace Sdk {

// The pointer leads into the vector, so adding a new key or clearing the parameters can invalidate
// it.
const EventValue* EventParameters::Find(std::string_view key) const {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [key](const Entry& entry) { return entry.first == key; });
    return found == _entries.end() ? nullptr : &found->second;
}

void EventParameters::Put(const std::string& key, EventValue value) {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [&key](const Entry& entry) { return entry.first == key; });
    if (found != _entries.end()) {
        found->second = std::move(value);
    } else {
        _entries.emplace_back(key, std::move(value));
    }
}

namespace {

class DroppingReporter final : public AnalyticsReporter {
public:
    void ReportEvent(const std::string& /*name*/, const EventParameters& /*parameters*/) override {}
    void SendEventsBuffer() override {}
};

using Installed = InstalledService<AnalyticsReporter, DroppingReporter>;

}  // namespace

// The slot owns the reporter, so a reference kept across SetCurrent may dangle.
AnalyticsReporter& AnalyticsReporter::Current() {
    return Installed::Current();
}

void AnalyticsReporter::SetCurrent(std::shared_ptr<AnalyticsReporter> reporter) {
    Installed::Install(std::move(reporter));
}

}  // namespace Sdk
