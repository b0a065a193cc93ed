// The command line on any arguments (the input split at NUL bytes): options or one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OneLine.h"
#include "main/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0')
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    std::string error;
    const auto options = Game::ParseCommandLine(args, error);
    if (!options)
        Fuzz::RequireOneLine(error, "command line");
    return 0;
}
