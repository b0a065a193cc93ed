#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Fuzz {

// Sends standard error to a temporary file for as long as it lives, so that a fuzz target can
// check the diagnostics the code under test wrote there.
class StandardErrorCapture {
public:
    StandardErrorCapture() : _file(std::tmpfile()), _saved(::dup(2)) {
        if (!_file || _saved < 0)
            std::abort();
        std::fflush(stderr);
        ::dup2(::fileno(_file), 2);
    }
    ~StandardErrorCapture() {
        Restore();
        std::fclose(_file);
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Puts standard error back and gives what was written meanwhile.
    std::string Finish() {
        Restore();
        std::string text;
        std::rewind(_file);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, _file)) > 0;)
            text.append(buffer, got);
        return text;
    }

private:
    void Restore() {
        if (_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(_saved, 2);
        ::close(_saved);
        _saved = -1;
    }

    std::FILE* _file;
    int _saved;
};

}  // namespace Fuzz
