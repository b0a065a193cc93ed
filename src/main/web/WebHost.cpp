#include "main/web/WebHost.h"

#include <emscripten.h>

#include "engine/objects/Runtime.h"
#include "engine/storage/Prefs.h"
#include "engine/web/WebPlatform.h"

// The page script's side of these calls is web/engine-glue.js.
EM_JS(void, ss_report_exit, (int status, const char* line),
      { StackSiegePage.reportExit(status, UTF8ToString(line)); });
EM_JS(void, ss_settings_saved, (), { StackSiegePage.settingsSaved(); });

// The page's answers about its copy of the saved settings in localStorage (web/page/app.js):
// kept, or refused with the browser's reason. Either may come during the save that asked, or
// later from the page's own turn; both are ignored once the game has ended.
extern "C" {

EMSCRIPTEN_KEEPALIVE void stacksiege_storage_kept() {
    if (Engine::Runtime::HasCurrent())
        Engine::PlayerPrefs::Current().CopyKept();
}

EMSCRIPTEN_KEEPALIVE void stacksiege_storage_refused(const char* reason) {
    if (Engine::Runtime::HasCurrent())
        Engine::PlayerPrefs::Current().CopyRefused(reason ? reason : "localStorage refused it");
}

}  // extern "C"

namespace Game::Web {

ProgramHost WebHost(bool scripted) {
    const auto pacing = scripted ? Engine::Web::PlatformOptions::Pacing::FixedStep
                                 : Engine::Web::PlatformOptions::Pacing::AnimationFrames;
    return {
        .createPlatform = [pacing](bool) -> std::unique_ptr<Engine::Platform> {
            return Engine::Web::CreatePlatform({.pacing = pacing});
        },
        // The page is the window: it always has one.
        .displayAvailable = [] { return true; },
        .userDataFolder = [](std::string&) -> std::optional<std::filesystem::path> {
            return std::filesystem::path(kDataFolder);
        },
        .runEndsProcess = false,
        .hasThreads = false,
        // The page copies the data folder to localStorage after every save.
        .followSaves =
            [](Engine::PlayerPrefs& prefs) { prefs.SetAfterSave([] { ss_settings_saved(); }); }};
}

PageStart ReadPageStart(const std::vector<std::string>& mainArguments) {
    PageStart start;
    start.contentFolder = kContentFolder;
    start.scriptFile = kScriptFile;
    if (mainArguments.empty())
        return start;
    // Any first word except "offline" counts as online.
    start.online = mainArguments.front() != "offline";
    // Pairs start at index 1, and a last name without a value is dropped: from "online a 1 b" only
    // (a, 1) is kept.
    for (size_t i = 1; i + 1 < mainArguments.size(); i += 2)
        start.parameters.emplace_back(mainArguments[i], mainArguments[i + 1]);
    return start;
}

void ReportExit(int status, const std::string& errorLine) {
    ss_report_exit(status, errorLine.c_str());
}

}  // namespace Game::Web
