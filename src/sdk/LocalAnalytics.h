#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/Analytics.h"
#include "sdk/JsonLinesFile.h"

namespace Sdk {

// The local analytics SDK: events are kept in memory and appended to the analytics file when
// the buffer is sent, one line each: {"event":"level_start","params":{"level":1}}, the
// parameters in the order they were set. Whatever is still buffered is sent when it goes.
class LocalAnalytics final : public AnalyticsReporter {
public:
    // Appends to `file` (an empty path keeps the events nowhere).
    explicit LocalAnalytics(std::filesystem::path file);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void ReportEvent(const std::string& name, const EventParameters& parameters) override;
    void SendEventsBuffer() override;

    // Events recorded and not sent yet.
    [[nodiscard]] std::size_t bufferedCount() const { return _buffer.size(); }

    // The line an event becomes.
    [[nodiscard]] static nlohmann::ordered_json ToJson(const std::string& name,
                                                       const EventParameters& parameters);

private:
    JsonLinesFile _file;
    std::vector<nlohmann::ordered_json> _buffer;
};

}  // namespace Sdk
