#pragma once

#include <string>
#include <vector>

#include "main/PageParameters.h"
#include "main/Program.h"

namespace Game::Web {

// Where the page's script (web/engine-glue.js) puts what it fetched and keeps, in the
// module's file system: the content, the data folder mirrored to localStorage (whose output
// files are the console), and the script of ?script.
inline constexpr const char* kContentFolder = "/content";
inline constexpr const char* kDataFolder = "/data";
inline constexpr const char* kScriptFile = "/page/script.txt";

// The browser start-up: the canvas platform (on the fixed step when a script runs) and the
// data folder the page keeps in localStorage.
[[nodiscard]] ProgramHost WebHost(bool scripted);

// The page's start as main receives it: "online" or "offline", then URL parameter names and
// values in turn.
[[nodiscard]] PageStart ReadPageStart(const std::vector<std::string>& mainArguments);

// Tells the page how the run ended: the title becomes "stacksiege exit N", and an error line
// is shown on the page and given to console.error.
void ReportExit(int status, const std::string& errorLine);

}  // namespace Game::Web
