#pragma once

#include <optional>
#include <string>

namespace TestSupport {

// Sets an environment variable (or clears it, for null) for the life of the object, for the
// code under test and the programs it starts, and puts the old value back after. The
// real-window tests use it to choose the video and audio drivers.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

}  // namespace TestSupport
