/*
 * Turns the page's start data into command line arguments, runs the game on the web host and
 * reports the exit status to the page.
 */
#include <string>
#include <vector>

#include "main/PageParameters.h"
#include "main/Program.h"
#include "main/web/WebHost.h"

// The page calls main once the content, the fonts and any script are in place.
int main(int argc, char** argv) {
    const std::vector<std::string> mainArguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Game::PageStart start = Game::Web::ReadPageStart(mainArguments);
    const std::vector<std::string> args = Game::PageArguments(start);
    bool scripted = false;
    for (const auto& [name, value] : start.parameters)
        scripted = scripted || name == "script";
    const Game::ProgramExit exit = Game::RunProgram(args, Game::Web::WebHost(scripted));
    // The same start that produced the arguments translates the error back; an empty line stays
    // empty.
    Game::Web::ReportExit(exit.status,
                          exit.errorLine.empty() ? "" : Game::PageErrorLine(exit.errorLine, start));
    return exit.status;
}
