/*
 * Reads the tool's arguments into one set of options, or gives the first problem found as a
 * message and returns nothing. The command comes first and decides which options and plain
 * arguments the loop accepts. Values are checked as they are read, while what a command needs or
 * may not have is checked after the loop, once everything has been seen, so the arguments after
 * the command can come in any order.
 */
#include "stacksiege-levels/LevelToolArgs.h"

namespace Game {

std::string LevelToolUsage() {
    return "usage: stacksiege-levels check [--content DIR] | par [--content DIR] | "
           "solve FILE [--content DIR] | preview FILE --out PNG [--content DIR] | "
           "generate --count N --out DIR [--seed S] [--difficulty FROM..TO] [--content DIR] | "
           "daily DATE [--out FILE]";
}

namespace {

// A whole number of at most `digits` digits, without a sign.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::size_t digits) {
    // The limit on digits also keeps the sum below from overflowing: the largest caller asks for
    // 19, and nineteen nines still fit in 64 bits. Leading zeros count as digits.
    if (text.empty() || text.size() > digits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        // Shifts the number one place and adds the digit: "305" goes 3, 30, 305.
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return value;
}

// FROM..TO, both from 0 to 100.
bool ReadDifficulty(const std::string& text, LevelToolOptions& options) {
    // Splits at the first pair of dots: "20..80" gives 20 and 80. In "20..." the second half is
    // "." and in "20.." it is empty, and both are refused.
    const auto dots = text.find("..");
    if (dots == std::string::npos)
        return false;
    const auto from = WholeNumber(text.substr(0, dots), 3);
    const auto to = WholeNumber(text.substr(dots + 2), 3);
    if (!from || !to || *from > 100 || *to > 100)
        return false;
    // Written only after both halves have passed, so a refused range leaves the options as they
    // were.
    options.difficultyFrom = static_cast<int>(*from);
    options.difficultyTo = static_cast<int>(*to);
    return true;
}

}  // namespace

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
    } else if (command == "generate") {
        options.command = LevelToolOptions::Command::Generate;
    } else if (command == "daily") {
        options.command = LevelToolOptions::Command::Daily;
    } else {
        error = "unknown command '" + command + "'";
        return std::nullopt;
    }

    // Held apart from the options until the loop is over, as their meaning, and whether they are
    // allowed, depends on the command.
    std::optional<std::filesystem::path> level;
    std::optional<std::filesystem::path> out;
    // Needed because the options alone cannot tell a value that was given from a default.
    bool countGiven = false;
    bool seedGiven = false;
    bool difficultyGiven = false;
    const bool generating = options.command == LevelToolOptions::Command::Generate;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // For the other commands these names fall through to the unknown option message.
        if (generating && (arg == "--count" || arg == "--seed" || arg == "--difficulty")) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // A reference to the flag of this very option, so one check for repeats serves all
            // three.
            bool& given =
                arg == "--count" ? countGiven : (arg == "--seed" ? seedGiven : difficultyGiven);
            if (given) {
                error = arg + " given twice";
                return std::nullopt;
            }
            given = true;
            // Moves past the value too, so the loop does not read it as an argument of its own.
            const std::string& value = args[++i];
            if (arg == "--count") {
                // Four digits allow up to 9999, and the check below refuses 0.
                const auto count = WholeNumber(value, 4);
                if (!count || *count < 1) {
                    error = "--count: '" + value + "' is not a whole number from 1 to 9999";
                    return std::nullopt;
                }
                options.count = static_cast<int>(*count);
            } else if (arg == "--seed") {
                const auto seed = WholeNumber(value, 19);
                if (!seed) {
                    error = "--seed: '" + value + "' is not a whole number";
                    return std::nullopt;
                }
                options.seed = *seed;
            } else if (!ReadDifficulty(value, options)) {
                error = "--difficulty: '" + value + "' is not FROM..TO with both from 0 to 100";
                return std::nullopt;
            }
            continue;
        }
        if (arg == "--content" || arg == "--out") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // Both are optional paths, so one branch can fill either, and a filled slot means the
            // option was repeated.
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
        // The date of daily arrives as a plain argument just as a level file does, and shares its
        // slot until the loop is over.
        const bool takesFile = options.command == LevelToolOptions::Command::Solve ||
                               options.command == LevelToolOptions::Command::Preview ||
                               options.command == LevelToolOptions::Command::Daily;
        // Refuses a plain argument for check, par and generate, and a second one for the rest.
        if (!takesFile || level) {
            error = "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        level = arg;
    }

    const bool daily = options.command == LevelToolOptions::Command::Daily;
    if (out && options.command != LevelToolOptions::Command::Preview && !generating && !daily) {
        error = "--out belongs to preview, generate and daily only";
        return std::nullopt;
    }
    if (generating) {
        if (!countGiven) {
            error = "generate needs --count N";
            return std::nullopt;
        }
        if (!out) {
            error = "generate needs --out DIR";
            return std::nullopt;
        }
        // Sure to hold a value, as a missing --out has just been refused.
        options.outFile = *out;
    }
    if (daily) {
        if (!level) {
            error = "daily needs a DATE";
            return std::nullopt;
        }
        // Turned back from a path into text. Whether it is a real date is not checked here.
        options.dailyDate = level->string();
        if (out)
            options.outFile = *out;
        // For daily --out may be left out, and then outFile keeps its default.
        return options;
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
