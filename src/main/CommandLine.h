#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sdk/SdkSetup.h"

#include "data/CalendarDate.h"

namespace Game {

// How the player (or a test) asked the game to run; every field is what its flag says, and an
// absent flag leaves the field empty or at its default.
struct ProgramOptions {
    // What the run does besides starting the game.
    enum class Driver { None, Script, Autoplay };

    // --help: print the usage and stop.
    bool help = false;
    // --headless: no window, offscreen drawing, fixed step.
    bool headless = false;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> logFile;
    std::optional<std::filesystem::path> analyticsOut;
    Driver driver = Driver::None;
    // Set when driver is Script.
    std::filesystem::path scriptFile;
    std::optional<std::int64_t> frames;
    std::optional<std::uint64_t> seed;
    Sdk::AdsOptions ads;
    bool offline = false;
    bool socialOk = true;
    std::optional<std::filesystem::path> screenshotDir;
    // --mute: start with the sound off (the saved mute setting is left as it is).
    bool mute = false;
    // --music: headless runs play the music too (a window and the page always may).
    bool music = false;
    // --audio-out: record the whole run's mixed sound as a WAV file.
    std::optional<std::filesystem::path> audioOut;
    // --level: play this one level file instead of the content's list, keeping no progress.
    std::optional<std::filesystem::path> levelFile;
    // --daily: play that day's generated level instead of the content's list, keeping no
    // progress but the day's result.
    std::optional<GameData::CalendarDate> dailyDate;
};

// Reads the arguments after the program name. A bad command line gives no options and a
// one-line message naming the flag in `error`.
[[nodiscard]] std::optional<ProgramOptions> ParseCommandLine(const std::vector<std::string>& args,
                                                             std::string& error);

// The usage text printed by --help.
[[nodiscard]] std::string UsageText();

}  // namespace Game
