#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Game {

// How the browser page started the game: its URL parameters (decoded, in their order), whether
// the device is online, and where the page put the content and the script it fetched.
struct PageStart {
    std::vector<std::pair<std::string, std::string>> parameters;
    bool online = true;
    std::string contentFolder;
    std::string scriptFile;
};

// The command line the page's URL parameters mirror: ?seed=N, ?ads=LIST, ?social=ok|fail and
// ?offline as their flags (the device's own offline state when ?offline is absent), ?script=URL
// as --script of the fetched file, a level the address's fragment carries ("#level", valued
// with the file the page wrote it to) as --level, plus --content of the fetched content. Other
// parameters (?content, which the page has already used, and any a link may carry) are not the
// game's.
[[nodiscard]] std::vector<std::string> PageArguments(const PageStart& start);

// An error line of the program in the page's words: flags become the URL parameters they
// mirror and the fetched files the URLs they came from.
[[nodiscard]] std::string PageErrorLine(std::string line, const PageStart& start);

}  // namespace Game
