/*
 * Parses the command line in two stages: the first argument picks the command, then a single loop
 * sorts the rest into options and a level file. The level and output paths stay in local optionals
 * until the loop is done, so the closing checks can tell a missing argument from a given one and
 * can refuse what the command does not take. The first fault found ends the parse with its message
 * in `error`.
 */
#include "stacksiege-levels/LevelToolArgs.h"

namespace Game {

std::string LevelToolUsage() {
    return "usage: stacksiege-levels check [--content DIR] | par [--content DIR] | "
           "solve FILE [--content DIR] | preview FILE --out PNG [--content DIR]";
}

std::optional<LevelToolOptions> ParseLevelToolArgs(const std::vector<std::string>& args,
                                                   std::string& error) {
    if (args.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    LevelToolOptions options;
    const std::string& command = args.front();
    if (command == "check") {
        options.command = LevelToolOptions::Command::Check;
    } else if (command == "solve") {
        options.command = LevelToolOptions::Command::Solve;
    } else if (command == "preview") {
        options.command = LevelToolOptions::Command::Preview;
    } else if (command == "par") {
        options.command = LevelToolOptions::Command::Par;
    } else {
        error = "unknown command '" + command + "'";
        return std::nullopt;
    }

    std::optional<std::filesystem::path> level;
    std::optional<std::filesystem::path> out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--content" || arg == "--out") {
            // The next argument is taken as the value whatever it looks like, except that an empty
            // one is refused.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // A reference to the optional that the option fills, so the check for repeats and the
            // store below serve both options.
            auto& slot = arg == "--content" ? options.contentDir : out;
            if (slot) {
                error = arg + " given twice";
                return std::nullopt;
            }
            slot = args[++i];
            continue;
        }
        if (arg.starts_with("-")) {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        const bool takesFile = options.command == LevelToolOptions::Command::Solve ||
                               options.command == LevelToolOptions::Command::Preview;
        // `check` and `par` refuse any file; `solve` and `preview` refuse a second one.
        if (!takesFile || level) {
            error = "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        level = arg;
    }

    // Checked after the loop, so an --out without its value is reported as that first.
    if (out && options.command != LevelToolOptions::Command::Preview) {
        error = "--out belongs to preview only";
        return std::nullopt;
    }
    if (options.command == LevelToolOptions::Command::Solve ||
        options.command == LevelToolOptions::Command::Preview) {
        if (!level) {
            error = command + " needs a level FILE";
            return std::nullopt;
        }
        options.levelFile = *level;
    }
    if (options.command == LevelToolOptions::Command::Preview) {
        if (!out) {
            error = "preview needs --out PNG";
            return std::nullopt;
        }
        options.outFile = *out;
    }
    return options;
}

}  // namespace Game
