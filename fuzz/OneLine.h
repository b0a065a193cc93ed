#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Fuzz {

// Every refusal the game reports is one line; a message with a line break in it is as much a
// fault as a crash, so it stops the run the same way.
inline void RequireOneLine(std::string_view message, const char* what) {
    if (message.find('\n') != std::string_view::npos) {
        std::fprintf(stderr, "%s: message of more than one line: %.*s\n", what,
                     static_cast<int>(message.size()), message.data());
        std::abort();
    }
}

}  // namespace Fuzz
