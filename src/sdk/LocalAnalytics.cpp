/*
 * Collects events in memory as JSON objects and appends them to a file on request or on
 * destruction.
 */
#include "sdk/LocalAnalytics.h"

#include <utility>
#include <variant>

namespace Sdk {

LocalAnalytics::LocalAnalytics(std::filesystem::path file) : _file(std::move(file)) {}

LocalAnalytics::~LocalAnalytics() {
    SendEventsBuffer();
}

nlohmann::ordered_json LocalAnalytics::ToJson(const std::string& name,
                                              const EventParameters& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters.entries()) {
        // A structured binding cannot be captured by every compiler the game is built with.
        const std::string& entryKey = key;
        // Visiting stores the value's actual type, so 1, true and "1" stay distinct in JSON.
        std::visit([&params, &entryKey](const auto& v) { params[entryKey] = v; }, value);
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = name;
    line["params"] = std::move(params);
    return line;
}

// Converted at once, so later changes to the parameters do not reach the recorded event.
void LocalAnalytics::ReportEvent(const std::string& name, const EventParameters& parameters) {
    _buffer.push_back(ToJson(name, parameters));
}

void LocalAnalytics::SendEventsBuffer() {
    // The buffer is emptied before writing, so a second send does not repeat these lines.
    auto buffer = std::exchange(_buffer, {});
    for (const auto& line : buffer)
        _file.Append(line);
}

}  // namespace Sdk
