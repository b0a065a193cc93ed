#include "main/web/WebHost.h"

#include <emscripten.h>

#include "engine/web/WebPlatform.h"

// The page script's side of these calls is web/engine-glue.js.
EM_JS(void, ss_report_exit, (int status, const char* line),
      { StackSiegePage.reportExit(status, UTF8ToString(line)); });

namespace Game::Web {

ProgramHost WebHost(bool scripted) {
    const auto pacing = scripted ? Engine::Web::PlatformOptions::Pacing::FixedStep
                                 : Engine::Web::PlatformOptions::Pacing::AnimationFrames;
    return {.createPlatform = [pacing](bool) -> std::unique_ptr<Engine::Platform> {
                return Engine::Web::CreatePlatform({.pacing = pacing});
            },
            // The page is the window: it always has one.
            .displayAvailable = [] { return true; },
            .userDataFolder = [](std::string&) -> std::optional<std::filesystem::path> {
                return std::filesystem::path(kDataFolder);
            },
            .hasThreads = false};
}

PageStart ReadPageStart(const std::vector<std::string>& mainArguments) {
    PageStart start;
    start.contentFolder = kContentFolder;
    start.scriptFile = kScriptFile;
    if (mainArguments.empty())
        return start;
    start.online = mainArguments.front() != "offline";
    for (size_t i = 1; i + 1 < mainArguments.size(); i += 2)
        start.parameters.emplace_back(mainArguments[i], mainArguments[i + 1]);
    return start;
}

void ReportExit(int status, const std::string& errorLine) {
    ss_report_exit(status, errorLine.c_str());
}

}  // namespace Game::Web
