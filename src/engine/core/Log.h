#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Where the game's debug log goes. Installing a sink replaces the previous one; lines are
// written whole and flushed at once. Engine diagnostics never go here (they go to stderr).
class DebugLogSink {
public:
    virtual ~DebugLogSink() = default;
    virtual void Write(const std::string& line) = 0;

    // Appends to a file.
    static std::shared_ptr<DebugLogSink> ToFile(const std::filesystem::path& path);
    static std::shared_ptr<DebugLogSink> ToStandardOutput();
};

// Keeps the lines in memory, for tests.
class DebugLogCapture final : public DebugLogSink {
public:
    void Write(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Routes the game's debug log to a sink for as long as this object lives; restores the
// previous routing when it goes.
class ScopedDebugLog {
public:
    explicit ScopedDebugLog(std::shared_ptr<DebugLogSink> sink);
    ~ScopedDebugLog();
    ScopedDebugLog(const ScopedDebugLog&) = delete;
    ScopedDebugLog& operator=(const ScopedDebugLog&) = delete;

private:
    std::shared_ptr<DebugLogSink> _sink;
    std::function<void(std::string_view)> _previous;
};

// One engine diagnostic line on standard error.
void ReportDiagnostic(const std::string& line);

}  // namespace Engine
