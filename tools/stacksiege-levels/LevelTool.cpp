/*
 * Turns the command line into options and hands them to the one command they name, whose result
 * becomes the tool's own.
 */
#include "stacksiege-levels/LevelTool.h"

#include <iostream>
#include <string>
#include <vector>

#include "stacksiege-levels/LevelToolArgs.h"
#include "stacksiege-levels/LevelToolCommands.h"

namespace Game {

int RunLevelTool(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because the first entry is the program's name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::string error;
    const auto options = ParseLevelToolArgs(args, error);
    if (!options) {
        std::cerr << "stacksiege-levels: " << error << "; " << LevelToolUsage() << std::endl;
        // Arguments that cannot be read end with 2, before a command has run.
        return 2;
    }
    switch (options->command) {
        case LevelToolOptions::Command::Check:
            return RunCheck(*options);
        case LevelToolOptions::Command::Solve:
            return RunSolve(*options);
        case LevelToolOptions::Command::Preview:
            return RunPreview(*options);
        case LevelToolOptions::Command::Par:
            return RunPar(*options);
        case LevelToolOptions::Command::Generate:
            return RunGenerate(*options);
        case LevelToolOptions::Command::Daily:
            return RunDaily(*options);
    }
    // Reached only with a value outside the cases above.
    return 2;
}

}  // namespace Game
