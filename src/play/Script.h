#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/BlockRef.h"
#include "data/Enums.h"
#include "engine/core/Math.h"

namespace Game {

// Where a pointer command aims: a block of a tower (aimed at through the camera each frame)
// or a fixed point in logical pixels of the 540x960 screen.
using PointerTarget = std::variant<BlockRef, Engine::Vector2>;

// One line of a script, checked.
struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        Press,
        Move,
        Release,
        Drag,
        Tap,
        Screenshot,
        Pause,
        Resume,
        ExpectState,
        Quit
    };

    Kind kind = Kind::Frames;
    // The line number in the script file, from 1, for messages.
    int line = 0;
    // Frames to run for `frames` and `wait`.
    std::int64_t frames = 0;
    // The point of press / move / release, and the start of a drag.
    PointerTarget from = Engine::Vector2{};
    // The end of a drag.
    PointerTarget to = Engine::Vector2{};
    // The button id of `tap`.
    std::string button;
    // The file of `screenshot`, as written.
    std::filesystem::path file;
    GameData::GameState state = GameData::GameState::START;
};

struct Script {
    // The file name as given on the command line, for messages.
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

// Checks a whole script. A bad line gives no script and `error` = "FILE:LINE: what is wrong".
[[nodiscard]] std::optional<Script> ParseScript(std::string_view text, const std::string& fileName,
                                                std::string& error);

// Reads "player:F", "enemy:T:F" or "X,Y"; empty with `error` set (no file or line) otherwise.
[[nodiscard]] std::optional<PointerTarget> ParsePointerTarget(std::string_view text,
                                                              std::string& error);

// How many fixed 1/60 s frames `wait S` runs: ceil(S x 60 - 1e-9), so that a whole number of
// frames written as seconds (0.5, 1/60 rounded) is not pushed up by binary rounding.
[[nodiscard]] std::int64_t WaitFrames(double seconds);

// The names `tap` accepts, besides the level list's cells.
[[nodiscard]] const std::vector<std::string>& ScriptButtonNames();
// The level number N of a level list cell's name, `level:N` (N a whole number from 1, without
// a leading zero); empty for any other name.
[[nodiscard]] std::optional<int> LevelButtonNumber(std::string_view name);

// A target as a script writes it, for messages.
[[nodiscard]] std::string Describe(const PointerTarget& target);

}  // namespace Game
