/*
 * Passes the arguments after the program name to RunProgram, prints any error line on standard
 * error and returns the status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "main/Program.h"
#include "main/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Game::ProgramExit exit = Game::RunProgram(args, Game::DesktopHost());
    if (!exit.errorLine.empty())
        std::cerr << exit.errorLine << std::endl;
    return exit.status;
}
