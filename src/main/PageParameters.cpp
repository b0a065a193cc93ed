#include "main/PageParameters.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/content/MessageText.h"

namespace Game {
namespace {

// The page's name for a level carried in its address's fragment; its value is the file the
// page wrote it to.
constexpr std::string_view kSharedLevel = "#level";

// URL parameters that are flags of the command line with a value.
constexpr std::array<std::string_view, 4> kValueParameters = {"seed", "ads", "social", "daily"};

const std::string* Find(const PageStart& start, std::string_view name) {
    for (const auto& [key, value] : start.parameters) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a replacement that contains the searched
    // text, such as "a" by "aa", cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

std::vector<std::string> PageArguments(const PageStart& start) {
    std::vector<std::string> args = {"--content", start.contentFolder};
    bool offline = !start.online;
    for (const auto& [name, value] : start.parameters) {
        for (std::string_view flag : kValueParameters) {
            if (name == flag) {
                args.push_back("--" + name);
                args.push_back(value);
            }
        }
        if (name == "offline")
            offline = true;
        if (name == kSharedLevel) {
            args.emplace_back("--level");
            args.push_back(value);
        }
        if (name == "script") {
            // A second ?script is refused as a flag given twice would be.
            args.emplace_back("--script");
            args.push_back(start.scriptFile);
        }
    }
    if (offline)
        args.emplace_back("--offline");
    return args;
}

std::string PageErrorLine(std::string line, const PageStart& start) {
    // The shared level's file is named as the link that carried it.
    if (const std::string* level = Find(start, kSharedLevel))
        ReplaceAll(line, *level, kSharedLevel);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kFlags = {{
        {"--daily", "?daily"},
        {"--seed", "?seed"},
        {"--ads", "?ads"},
        {"--social", "?social"},
        {"--offline", "?offline"},
        {"--script", "?script"},
        {"--level", kSharedLevel},
    }};
    for (const auto& [flag, parameter] : kFlags)
        ReplaceAll(line, flag, parameter);
    // The folder and the script go back in as a message quotes them: a newline in a link's
    // parameter would otherwise break the one line, wherever the page's path stood in it.
    constexpr std::size_t kMaxNamed = 80;
    const std::string* content = Find(start, "content");
    ReplaceAll(line, start.contentFolder,
               content ? Engine::EscapeForMessage(*content, kMaxNamed) : std::string("content/"));
    if (const std::string* script = Find(start, "script"))
        ReplaceAll(line, start.scriptFile, Engine::EscapeForMessage(*script, kMaxNamed));
    return line;
}

}  // namespace Game
