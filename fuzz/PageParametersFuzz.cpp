// The page's URL parameters on any names and values (the input split at NUL bytes into name,
// value, name, ...; the first byte says whether the device is online): the command line they
// make is taken or refused with one line, and so is that line in the page's words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OneLine.h"
#include "main/CommandLine.h"
#include "main/PageParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Game::PageStart start;
    start.online = (data[0] & 1) != 0;
    start.contentFolder = "/content";
    start.scriptFile = "/page/script.txt";
    std::vector<std::string> parts(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\0')
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        start.parameters.emplace_back(parts[i], parts[i + 1]);

    const std::vector<std::string> args = Game::PageArguments(start);
    std::string error;
    if (!Game::ParseCommandLine(args, error)) {
        Fuzz::RequireOneLine(error, "page parameters");
        Fuzz::RequireOneLine(Game::PageErrorLine(error, start),
                             "page parameters in the page's words");
    }
    return 0;
}
