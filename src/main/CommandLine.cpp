/*
 * Turns the program's argument list into a ProgramOptions value, or into one error message when an
 * argument is refused. A single table holds for each flag its name, its value placeholder and a
 * function that checks the value and stores it. ParseCommandLine walks the arguments from left to
 * right, looks each one up in that table, takes the next argument as the value where the flag
 * needs one, and runs the function on the options gathered so far. The first refusal ends the walk
 * and no options are returned. The help text is a separate literal that does not read the table.
 */
#include "main/CommandLine.h"

#include <functional>
#include <limits>
#include <set>
#include <string_view>

#include "engine/content/MessageText.h"
#include "play/NumberText.h"

namespace Game {
namespace {

// A value from the command line as a message quotes it: escaped and cut, so the message stays
// one short line.
std::string Quoted(std::string_view value) {
    std::string quoted(1, '\'');
    quoted.append(Engine::EscapeForMessage(value, 80));
    quoted.push_back('\'');
    return quoted;
}

// One flag of the command line: its name, the placeholder of its value (empty for a switch)
// and what it sets. `apply` returns false with `error` set when the value is refused.
struct Flag {
    // Points at a string literal from Flags(), so a view of it stays valid for the whole run.
    std::string_view name;
    // Also decides the parsing: a non-empty placeholder makes ParseCommandLine consume the next
    // argument, and the text is shown when that argument is absent.
    std::string_view placeholder;
    // Gets an empty `value` for a switch. It sees what earlier flags have already set in the
    // options, which is how flags that exclude each other are caught.
    std::function<bool(ProgramOptions&, const std::string& value, std::string& error)> apply;
};

// Always returns true, so a flag's function can end with this call. The path is stored as given;
// whether it exists is not looked at here.
bool SetPath(std::optional<std::filesystem::path>& slot, const std::string& value) {
    slot = value;
    return true;
}

// Reads a number from 0 up to and including `limit`. On failure `out` keeps its old value and
// `error` names the flag and quotes the text.
bool ReadCount(std::string_view flag, const std::string& value, std::uint64_t limit,
               std::uint64_t& out, std::string& error) {
    auto number = ParseWholeNumber(value);
    if (!number) {
        error = std::string(flag) + ": " + Quoted(value) + " is not a non-negative whole number";
        return false;
    }
    if (*number > limit) {
        error = std::string(flag) + ": " + Quoted(value) + " is too large";
        return false;
    }
    out = *number;
    return true;
}

// Built once, on the first call, and constant afterwards, so pointers to its entries stay valid.
// "--help" has to remain the first entry, because FindFlag answers "-h" with the front of the
// list. The switches return the result of their assignment, which is true, and so report success
// in the same expression.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--help", "",
         [](ProgramOptions& o, const std::string&, std::string&) { return o.help = true; }},
        {"--headless", "",
         [](ProgramOptions& o, const std::string&, std::string&) { return o.headless = true; }},
        {"--content", "DIR",
         [](ProgramOptions& o, const std::string& v, std::string&) {
             return SetPath(o.contentDir, v);
         }},
        {"--data-dir", "DIR",
         [](ProgramOptions& o, const std::string& v, std::string&) {
             return SetPath(o.dataDir, v);
         }},
        {"--log", "FILE",
         [](ProgramOptions& o, const std::string& v, std::string&) {
             return SetPath(o.logFile, v);
         }},
        {"--analytics-out", "FILE",
         [](ProgramOptions& o, const std::string& v, std::string&) {
             return SetPath(o.analyticsOut, v);
         }},
        {"--script", "FILE",
         [](ProgramOptions& o, const std::string& v, std::string& error) {
             // The same test stands in "--autoplay", since either flag may come first and only the
             // later one can see the clash.
             if (o.driver == ProgramOptions::Driver::Autoplay) {
                 error = "--script and --autoplay cannot be used together";
                 return false;
             }
             o.driver = ProgramOptions::Driver::Script;
             o.scriptFile = v;
             return true;
         }},
        {"--autoplay", "",
         [](ProgramOptions& o, const std::string&, std::string& error) {
             if (o.driver == ProgramOptions::Driver::Script) {
                 error = "--script and --autoplay cannot be used together";
                 return false;
             }
             o.driver = ProgramOptions::Driver::Autoplay;
             return true;
         }},
        {"--frames", "N",
         [](ProgramOptions& o, const std::string& v, std::string& error) {
             std::uint64_t count = 0;
             // The limit is the largest signed 64-bit value, so the cast below cannot turn a huge
             // count negative: 9223372036854775807 passes and one more is refused as too large.
             if (!ReadCount("--frames", v, std::numeric_limits<std::int64_t>::max(), count, error))
                 return false;
             o.frames = static_cast<std::int64_t>(count);
             return true;
         }},
        {"--seed", "N",
         [](ProgramOptions& o, const std::string& v, std::string& error) {
             std::uint64_t seed = 0;
             if (!ReadCount("--seed", v, std::numeric_limits<std::uint64_t>::max(), seed, error))
                 return false;
             o.seed = seed;
             return true;
         }},
        {"--ads", "LIST",
         [](ProgramOptions& o, const std::string& v, std::string& error) {
             std::string why;
             auto ads = Sdk::AdsOptions::Parse(v, why);
             // The parser's own reason is passed on behind the flag's name, and the options' ads
             // stay untouched unless the whole list was accepted.
             if (!ads) {
                 error = "--ads: " + why;
                 return false;
             }
             o.ads = *ads;
             return true;
         }},
        {"--offline", "",
         [](ProgramOptions& o, const std::string&, std::string&) { return o.offline = true; }},
        {"--social", "ok|fail",
         [](ProgramOptions& o, const std::string& v, std::string& error) {
             if (v != "ok" && v != "fail") {
                 error = "--social: " + Quoted(v) + " is not ok or fail";
                 return false;
             }
             // Only the two exact words get this far, so anything but "ok" here is "fail".
             o.socialOk = v == "ok";
             return true;
         }},
        {"--screenshot-dir", "DIR",
         [](ProgramOptions& o, const std::string& v, std::string&) {
             return SetPath(o.screenshotDir, v);
         }},
        {"--mute", "",
         [](ProgramOptions& o, const std::string&, std::string&) { return o.mute = true; }},
        {"--audio-out", "FILE",
         [](ProgramOptions& o, const std::string& v, std::string&) {
             return SetPath(o.audioOut, v);
         }},
        {"--level", "FILE",
         [](ProgramOptions& o, const std::string& v, std::string& error) {
             // An already filled date means "--daily" came earlier; that flag makes the mirrored
             // test for the opposite order.
             if (o.dailyDate) {
                 error = "--daily and --level cannot be used together";
                 return false;
             }
             return SetPath(o.levelFile, v);
         }},
        {"--music", "",
         [](ProgramOptions& o, const std::string&, std::string&) { return o.music = true; }},
        {"--daily", "DATE",
         [](ProgramOptions& o, const std::string& v, std::string& error) {
             if (o.levelFile) {
                 error = "--daily and --level cannot be used together";
                 return false;
             }
             o.dailyDate = GameData::ParseCalendarDate(v);
             if (!o.dailyDate)
                 error = "--daily: " + Quoted(v) + " is not a date (YYYY-MM-DD)";
             return o.dailyDate.has_value();
         }},
    };
    return flags;
}

// Names must match exactly, so "--log=FILE" is not found. Returns null for an unknown name.
const Flag* FindFlag(std::string_view name) {
    for (const auto& flag : Flags()) {
        if (flag.name == name)
            return &flag;
    }
    if (name == "-h")
        return &Flags().front();
    return nullptr;
}

}  // namespace

// The list must start with the first real argument, as a program name in front would be refused as
// unexpected. "--help" does not end the walk: a bad argument after it still fails the whole line.
std::optional<ProgramOptions> ParseCommandLine(const std::vector<std::string>& args,
                                               std::string& error) {
    ProgramOptions options;
    std::set<std::string_view> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Flag* flag = FindFlag(arg);
        if (!flag) {
            if (arg.starts_with("-")) {
                error = "unknown flag " + Quoted(arg) + " (see --help)";
            } else {
                error = "unexpected argument " + Quoted(arg) + " (see --help)";
            }
            return std::nullopt;
        }
        // Keyed by the table's name rather than the typed text, so "-h --help" counts as the same
        // flag given twice.
        if (!seen.insert(flag->name).second) {
            error = std::string(flag->name) + " is given twice";
            return std::nullopt;
        }
        std::string value;
        if (!flag->placeholder.empty()) {
            // A following flag is never taken as a value: "--log --headless" forgot the file.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
                error = std::string(flag->name) + " needs a value (" +
                        std::string(flag->placeholder) + ")";
                return std::nullopt;
            }
            // Steps over the value so that the loop does not read it as a flag. Only a leading
            // "--" was ruled out: "--log -h" takes "-h" as the file name.
            value = args[++i];
        }
        if (!flag->apply(options, value, error))
            return std::nullopt;
    }
    return options;
}

// Written by hand, so a flag added, renamed or removed in Flags() has to be changed here as well,
// both in the summary at the top and in the list below it.
std::string UsageText() {
    return "Usage: stacksiege [--headless] [--content DIR] [--data-dir DIR] [--log FILE]\n"
           "                  [--analytics-out FILE] [--script FILE | --autoplay] [--frames N]\n"
           "                  [--seed N] [--ads LIST] [--offline] [--social ok|fail]\n"
           "                  [--screenshot-dir DIR] [--mute] [--audio-out FILE]\n"
           "                  [--daily DATE | --level FILE] [--music]\n"
           "\n"
           "  --headless            no window: offscreen drawing, fixed 1/60 s step, full speed\n"
           "  --content DIR         the folder holding content.json (default: the shipped one)\n"
           "  --data-dir DIR        where prefs.json, sdk-calls.jsonl and analytics.jsonl live\n"
           "  --log FILE            the debug log (default: standard output when headless,\n"
           "                        debug.log in the data folder otherwise)\n"
           "  --analytics-out FILE  the analytics lines (default: analytics.jsonl in the data "
           "folder)\n"
           "  --script FILE         play the commands of a script\n"
           "  --autoplay            let the level solver play\n"
           "  --frames N            stop after N frames (headless default without a script or\n"
           "                        autoplay: 600)\n"
           "  --seed N              seed of the random block looks (default: from the clock)\n"
           "  --ads LIST            ad stand-in behaviour, e.g. "
           "interstitial=fail,rewarded=none,banner=ok,\n"
           "                        load-seconds=1,ad-seconds=5\n"
           "  --offline             the device reports no network\n"
           "  --social ok|fail      whether the social SDK initialises (default ok)\n"
           "  --screenshot-dir DIR  with --autoplay, a PNG of the first frame of every level\n"
           "  --mute                start with the sound off (the mute button's saved setting\n"
           "                        stays as it is)\n"
           "  --audio-out FILE      write the whole run's mixed sound as a WAV file (16-bit PCM,\n"
           "                        44.1 kHz, mono), in step with the frames\n"
           "  --level FILE          play this one level file (checked as content) instead of the\n"
           "                        content's levels; no progress is saved\n"
           "  --music               headless runs play the music too (a window always does,\n"
           "                        unless the player turned it off)\n"
           "  --daily DATE          play the daily level of DATE (YYYY-MM-DD) instead of the\n"
           "                        content's levels; only its result is kept\n"
           "  --help                print this text\n"
           "\n"
           "Environment: STACKSIEGE_TODAY=DATE fixes the day (YYYY-MM-DD) whose level the level\n"
           "list's Daily entry plays (default: today on the machine's clock).\n";
}

}  // namespace Game
