#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Sdk {

// One parameter value of an analytics event. Whole numbers are `int` whenever they fit, and
// 64-bit only past that (a level number after the largest 32-bit level index).
using EventValue = std::variant<int, std::string, bool, std::int64_t>;

// The parameters of an analytics event: keys in the order they were first set, each with one
// value. Setting a key again replaces its value in place.
class EventParameters {
public:
    using Entry = std::pair<std::string, EventValue>;

    // Sets an integer, boolean or string value.
    void Set(const std::string& key, int value) { Put(key, EventValue{value}); }
    void Set(const std::string& key, std::int64_t value) {
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            Put(key, EventValue{static_cast<int>(value)});
        else
            Put(key, EventValue{std::in_place_type<std::int64_t>, value});
    }
    void Set(const std::string& key, bool value) { Put(key, EventValue{value}); }
    void Set(const std::string& key, std::string value) { Put(key, EventValue{std::move(value)}); }
    // Text literals are strings, never booleans.
    void Set(const std::string& key, const char* value) {
        Put(key, EventValue{std::string(value)});
    }

    // Removes every parameter.
    void Clear() { _entries.clear(); }

    // The value under `key`, or null.
    [[nodiscard]] const EventValue* Find(std::string_view key) const;
    // Every parameter, in the order its key was first set.
    [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }
    // True when no parameter is set.
    [[nodiscard]] bool empty() const { return _entries.empty(); }

private:
    void Put(const std::string& key, EventValue value);

    std::vector<Entry> _entries;
};

// The analytics SDK's single, already started instance: it records named events with their
// parameters and sends what it has recorded when asked.
class AnalyticsReporter {
public:
    virtual ~AnalyticsReporter() = default;

    // The installed instance; while none is installed, one that drops every event.
    [[nodiscard]] static AnalyticsReporter& Current();
    // Installs the instance the game reports to (null puts the dropping one back).
    static void SetCurrent(std::shared_ptr<AnalyticsReporter> reporter);

    // Records the event with the parameters present now.
    virtual void ReportEvent(const std::string& name, const EventParameters& parameters) = 0;
    // Sends the recorded events now rather than later.
    virtual void SendEventsBuffer() = 0;
};

}  // namespace Sdk
