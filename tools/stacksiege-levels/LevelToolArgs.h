#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Game {

// What stacksiege-levels was asked to do.
struct LevelToolOptions {
    enum class Command { Check, Solve, Preview, Par, Generate, Daily };

    Command command = Command::Check;
    // The level file of `solve` and `preview`, as given (relative to the working directory).
    std::filesystem::path levelFile;
    // The PNG that `preview` writes.
    std::filesystem::path outFile;
    // `generate`: how many levels, into which folder (--out), from which seed, and the
    // difficulty window the levels rise through (0 to 100).
    int count = 0;
    std::uint64_t seed = 1;
    int difficultyFrom = 0;
    int difficultyTo = 100;
    // `daily DATE`: the day whose level is written (YYYY-MM-DD).
    std::string dailyDate;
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
