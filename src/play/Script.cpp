/*
 * Turns the text of a play script into a checked list of commands, or into one message about the
 * first bad line. ParseScript walks the lines, looks the first word up in the command table,
 * checks the argument count against that entry and lets ReadArguments convert the words into the
 * command's fields. An error grows from the inside out: the innermost reader says what is wrong,
 * ReadArguments puts the command name in front, and ParseScript the file and line. Only spelling
 * and ranges are judged here; whether a block or button exists in the game is not looked up.
 */
#include "play/Script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "engine/content/MessageText.h"
#include "play/NumberText.h"

namespace Game {
namespace {

// Far longer than any command; a longer line is no script.
constexpr size_t kMaxLineBytes = size_t{1024} * 1024;

// A word of the script as a message quotes it: escaped and cut, so that a binary file or a
// huge word still gives one short line.
std::string Quoted(std::string_view word) {
    std::string quoted(1, '\'');
    quoted.append(Engine::EscapeForMessage(word, 80));
    quoted.push_back('\'');
    return quoted;
}

using Kind = ScriptCommand::Kind;

// What a command is called and which arguments it takes, by placeholder name.
struct CommandShape {
    Kind kind;
    // The length is the exact number of arguments the command needs; the names themselves serve
    // only the missing-argument message.
    std::vector<std::string_view> arguments;
};

// ParseScript refuses a first word that is not a key here. The table is built once and not changed
// afterwards, so a reference to an entry stays valid. A new command that takes arguments also
// needs its case in ReadArguments.
const std::map<std::string, CommandShape, std::less<>>& Commands() {
    static const std::map<std::string, CommandShape, std::less<>> commands = {
        {"frames", {Kind::Frames, {"N"}}},
        {"wait", {Kind::Wait, {"S"}}},
        {"press", {Kind::Press, {"AT"}}},
        {"move", {Kind::Move, {"AT"}}},
        {"release", {Kind::Release, {"AT"}}},
        {"drag", {Kind::Drag, {"FROM", "TO"}}},
        {"tap", {Kind::Tap, {"NAME"}}},
        {"screenshot", {Kind::Screenshot, {"FILE"}}},
        {"pause", {Kind::Pause, {}}},
        {"resume", {Kind::Resume, {}}},
        {"expect-state", {Kind::ExpectState, {"STATE"}}},
        {"quit", {Kind::Quit, {}}},
    };
    return commands;
}

// Runs of whitespace separate words and are dropped, so the carriage return of a Windows line
// ending does no harm. There is no quoting: an argument cannot hold a space.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Keeps empty parts, so "player:" gives "player" and "". Even an empty text gives one part, which
// lets callers use front() and back() unchecked. The parts are views into `text` and must not
// outlive it.
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t next = text.find(separator, start);
        // Without a further separator `next` is npos, and substr cuts the oversized length down to
        // the end of the text.
        parts.push_back(text.substr(start, next - start));
        if (next == std::string_view::npos)
            break;
        start = next + 1;
    }
    return parts;
}

// Refuses a value above the largest int instead of letting the cast change it.
std::optional<int> ReadSmallNumber(std::string_view text) {
    auto number = ParseWholeNumber(text);
    if (!number || *number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(*number);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        if (!joined.empty())
            joined += ", ";
        joined += name;
    }
    return joined;
}

// Only lists the choices in an error message; ParseGameState decides what is accepted.
const std::vector<std::string>& StateNames() {
    static const std::vector<std::string> names = {"START", "PREVIEW", "ACTION", "WIN", "GAMEOVER"};
    return names;
}

// Fills one command from its words; false with `error` (without file and line) when refused.
bool ReadArguments(const CommandShape& shape, const std::vector<std::string>& words,
                   ScriptCommand& command, std::string& error) {
    // The caller has already matched the number of words to `shape`, so words[1], and words[2] for
    // a drag, are read without a check.
    const std::string& name = words.front();
    switch (shape.kind) {
        case Kind::Frames: {
            // 0 is accepted. The upper limit is that of the signed frame count, so the cast below
            // keeps the value.
            auto count = ParseWholeNumber(words[1]);
            if (!count ||
                *count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                error = name + ": " + Quoted(words[1]) + " is not a non-negative whole number";
                return false;
            }
            command.frames = static_cast<std::int64_t>(*count);
            return true;
        }
        case Kind::Wait: {
            auto seconds = ParseNonNegativeDecimal(words[1]);
            if (!seconds) {
                error = name + ": " + Quoted(words[1]) + " is not a non-negative decimal";
                return false;
            }
            // Beyond this the frame count no longer fits; no run lasts that long anyway.
            if (*seconds > 1e15) {
                error = name + ": " + Quoted(words[1]) + " is too long";
                return false;
            }
            // A wait is stored as frames, so from here on it plays just like `frames`: `wait 0.5`
            // becomes 30.
            command.frames = WaitFrames(*seconds);
            return true;
        }
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
        case Kind::Drag: {
            std::string why;
            auto from = ParsePointerTarget(words[1], why);
            if (!from) {
                error = name + ": " + why;
                return false;
            }
            command.from = *from;
            // Only a drag has a second target; for the other three `to` keeps its default.
            if (shape.kind == Kind::Drag) {
                auto to = ParsePointerTarget(words[2], why);
                if (!to) {
                    error = name + ": " + why;
                    return false;
                }
                command.to = *to;
            }
            return true;
        }
        case Kind::Tap: {
            // A name passes if it is in the fixed list or has the form level:N, such as level:12.
            // The error offers both.
            const auto& buttons = ScriptButtonNames();
            if (std::find(buttons.begin(), buttons.end(), words[1]) == buttons.end() &&
                !LevelButtonNumber(words[1])) {
                error = name + ": no button named " + Quoted(words[1]) + " (" + JoinNames(buttons) +
                        ", level:N)";
                return false;
            }
            command.button = words[1];
            return true;
        }
        case Kind::Screenshot:
            // Taken as written, but a `#` or a space cannot be part of the name, because the line
            // was cut and split before this.
            command.file = words[1];
            return true;
        case Kind::ExpectState: {
            auto state = GameData::ParseGameState(words[1]);
            if (!state) {
                error = name + ": no state named " + Quoted(words[1]) + " (" +
                        JoinNames(StateNames()) + ")";
                return false;
            }
            command.state = *state;
            return true;
        }
        // These take no arguments, so the kind set by the caller is the whole command.
        case Kind::Pause:
        case Kind::Resume:
        case Kind::Quit:
            return true;
    }
    return true;
}

}  // namespace

// A text with nothing but blank lines and comments gives a script without commands, not an error.
// `error` is written only when the result is empty.
std::optional<Script> ParseScript(std::string_view text, const std::string& fileName,
                                  std::string& error) {
    Script script;
    script.fileName = fileName;
    int lineNumber = 0;
    size_t position = 0;
    // Editors that save UTF-8 with a byte-order mark put it before the first command.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        position = 3;
    // The test is <= so that an empty last line still gets its pass; after the last line
    // `position` is size + 1, which ends the loop. For "quit" and a newline, 5 bytes, the passes
    // start at 0 and 5, and the loop stops at 6.
    while (position <= text.size()) {
        size_t end = text.find('\n', position);
        std::string_view line = text.substr(position, end - position);
        position = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++lineNumber;
        // Measured before the comment is cut off, so an overlong comment is refused as well.
        if (line.size() > kMaxLineBytes) {
            error = fileName + ":" + std::to_string(lineNumber) + ": the line is longer than 1 MB";
            return std::nullopt;
        }
        // A `#` starts a comment anywhere in the line, even in the middle of a word.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);

        auto words = SplitWords(line);
        if (words.empty())
            continue;
        auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        auto found = Commands().find(words.front());
        if (found == Commands().end())
            return fail("unknown command " + Quoted(words.front()));
        const CommandShape& shape = found->second;
        size_t given = words.size() - 1;
        // `given` is also the index of the first absent argument: for `drag player:1` it is 1, and
        // the message names TO.
        if (given < shape.arguments.size()) {
            return fail(words.front() + ": missing argument " +
                        std::string(shape.arguments[given]));
        }
        // The first word too many comes right after the command and its arguments: for `tap play
        // now` that is words[2], "now".
        if (given > shape.arguments.size()) {
            return fail(words.front() + ": extra argument " +
                        Quoted(words[shape.arguments.size() + 1]));
        }
        ScriptCommand command;
        command.kind = shape.kind;
        command.line = lineNumber;
        std::string why;
        if (!ReadArguments(shape, words, command, why))
            return fail(why);
        script.commands.push_back(std::move(command));
    }
    return script;
}

// The prefix settles the form: text that starts with player: or enemy: is read as a block or
// refused, never tried as a point.
std::optional<PointerTarget> ParsePointerTarget(std::string_view text, std::string& error) {
    std::string quoted(1, '\'');
    quoted.append(text);
    quoted.push_back('\'');
    if (text.starts_with("player:") || text.starts_with("enemy:")) {
        auto parts = SplitOn(text, ':');
        bool player = parts.front() == "player";
        // The part count includes the prefix, so player:0:2 and enemy:2 are both refused here.
        if (parts.size() != (player ? 2u : 3u)) {
            error = quoted + " is not a block reference (player:F or enemy:T:F)";
            return std::nullopt;
        }
        // For a player block `tower` is left at its default; Describe takes a tower below 0 for
        // the player's own.
        BlockRef block;
        if (!player) {
            auto tower = ReadSmallNumber(parts[1]);
            if (!tower) {
                error = quoted + ": the enemy tower must be a whole number from 0";
                return std::nullopt;
            }
            block.tower = *tower;
        }
        auto floor = ReadSmallNumber(parts.back());
        // Towers count from 0 but floors from 1: enemy:0:2 is accepted and enemy:0:0 is not.
        if (!floor || *floor < 1) {
            error = quoted + ": the floor must be a whole number from 1";
            return std::nullopt;
        }
        block.floor = *floor;
        return PointerTarget{block};
    }
    auto parts = SplitOn(text, ',');
    // A wrong number of parts and an unreadable coordinate both fall through to the message below.
    // The point is not checked against the screen size.
    if (parts.size() == 2) {
        auto x = ParseDecimal(parts[0]);
        auto y = ParseDecimal(parts[1]);
        if (x && y) {
            return PointerTarget{Engine::Vector2{static_cast<float>(*x), static_cast<float>(*y)}};
        }
    }
    error = quoted + " is not a block reference or a point (player:F, enemy:T:F or X,Y)";
    return std::nullopt;
}

// A started frame counts as a whole one: 0.51 s is 30.6 frames and gives 31, while 0 s gives 0.
// The cast relies on the limit of 1e15 s in ReadArguments, where the product is 6e16 and still
// fits in 64 bits.
std::int64_t WaitFrames(double seconds) {
    return static_cast<std::int64_t>(std::ceil(seconds * 60.0 - 1e-9));
}

// ReadArguments uses this both to check a name and to list the choices in its error, so the two
// cannot drift apart.
const std::vector<std::string>& ScriptButtonNames() {
    static const std::vector<std::string> names = {
        "play",  "continue", "restart", "skip",     "ad-close", "ad-click", "mute",    "levels",
        "daily", "retry",    "hint",    "settings", "sound",    "music",    "haptics", "motion"};
    return names;
}

std::optional<int> LevelButtonNumber(std::string_view name) {
    constexpr std::string_view kPrefix = "level:";
    if (!name.starts_with(kPrefix))
        return std::nullopt;
    const std::string_view digits = name.substr(kPrefix.size());
    // Nine digits at most keep the value at or below 999999999, so `number` cannot overflow. The
    // zero test also rules out level:0.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0')
        return std::nullopt;
    int number = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        // For level:12 the value goes from 0 to 1 to 12.
        number = number * 10 + (digit - '0');
    }
    return number;
}

// The reverse of ParsePointerTarget for blocks: tower -1 with floor 3 gives player:3, and tower 0
// with floor 2 gives enemy:0:2.
std::string Describe(const PointerTarget& target) {
    if (const auto* block = std::get_if<BlockRef>(&target)) {
        if (block->tower < 0)
            return "player:" + std::to_string(block->floor);
        return "enemy:" + std::to_string(block->tower) + ":" + std::to_string(block->floor);
    }
    const auto& point = std::get<Engine::Vector2>(target);
    std::ostringstream text;
    // A stream prints six significant digits by default, so 270.5 stays as it is while a longer
    // fraction is rounded.
    text << point.x << ',' << point.y;
    return text.str();
}

}  // namespace Game
