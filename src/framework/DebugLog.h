#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Orbant::Framework {

// The game's debug log: plain lines, no prefix. The platform decides where they go (a file,
// standard output, or a capture in tests) by installing a sink; without one lines are dropped.
class DebugLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Log(std::string_view line);
    // Installs the sink and returns the one it replaces, so tests can restore it.
    static Sink SetSink(Sink sink);

private:
    static Sink& CurrentSink();
};

}  // namespace Orbant::Framework
