/*
 * Hands each line to one shared sink, created on first use so that logging works even during
 * static initialisation.
 */
#include "framework/DebugLog.h"

#include <utility>

namespace Orbant::Framework {

DebugLog::Sink& DebugLog::CurrentSink() {
    static Sink sink;
    return sink;
}

void DebugLog::Log(std::string_view line) {
    if (auto& sink = CurrentSink())
        sink(line);
}

DebugLog::Sink DebugLog::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace Orbant::Framework
