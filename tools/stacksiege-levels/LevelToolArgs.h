#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Game {

// What stacksiege-levels was asked to do.
struct LevelToolOptions {
    enum class Command { Check, Solve, Preview, Par };

    Command command = Command::Check;
    // The level file of `solve` and `preview`, as given (relative to the working directory).
    std::filesystem::path levelFile;
    // The PNG that `preview` writes.
    std::filesystem::path outFile;
    // --content DIR; empty means the shipped content.
    std::optional<std::filesystem::path> contentDir;
};

// Reads the arguments after the program name. A bad command line gives no options and a
// one-line message in `error`.
[[nodiscard]] std::optional<LevelToolOptions> ParseLevelToolArgs(
    const std::vector<std::string>& args, std::string& error);

// The one-line usage of stacksiege-levels.
[[nodiscard]] std::string LevelToolUsage();

}  // namespace Game
