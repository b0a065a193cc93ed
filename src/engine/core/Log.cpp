#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "framework/DebugLog.h"

namespace Engine {

namespace {

// Appends each line to a file and flushes it, so a run that stops early loses nothing.
class FileSink final : public DebugLogSink {
public:
    explicit FileSink(const std::filesystem::path& path) : _path(path), _out(path, std::ios::app) {
        if (!_out)
            throw std::runtime_error(path.string() + ": cannot open the log for writing");
    }
    // A write that fails (a full disk) is said once on standard error, as the analytics and
    // SDK call files say theirs; later lines are dropped rather than reported one by one.
    void Write(const std::string& line) override {
        if (_failed)
            return;
        _out << line << '\n';
        _out.flush();
        if (!_out) {
            _failed = true;
            ReportDiagnostic(_path.string() + ": write failed");
        }
    }

private:
    std::filesystem::path _path;
    std::ofstream _out;
    bool _failed = false;
};

class StandardOutputSink final : public DebugLogSink {
public:
    void Write(const std::string& line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

}  // namespace

std::shared_ptr<DebugLogSink> DebugLogSink::ToFile(const std::filesystem::path& path) {
    return std::make_shared<FileSink>(path);
}

std::shared_ptr<DebugLogSink> DebugLogSink::ToStandardOutput() {
    return std::make_shared<StandardOutputSink>();
}

ScopedDebugLog::ScopedDebugLog(std::shared_ptr<DebugLogSink> sink) : _sink(std::move(sink)) {
    std::weak_ptr<DebugLogSink> weak = _sink;
    _previous = Orbant::Framework::DebugLog::SetSink([weak](std::string_view line) {
        if (auto sink = weak.lock())
            sink->Write(std::string(line));
    });
}

ScopedDebugLog::~ScopedDebugLog() {
    Orbant::Framework::DebugLog::SetSink(std::move(_previous));
}

void ReportDiagnostic(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace Engine
