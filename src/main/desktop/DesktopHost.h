#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "main/Program.h"

namespace Game {

// The desktop start-up: an SDL2 window (or offscreen drawing) and the user's data folder.
[[nodiscard]] ProgramHost DesktopHost();

// The user's data folder for the game (SDL_GetPrefPath; created if missing), or empty with
// `error` set when the system has none.
[[nodiscard]] std::optional<std::filesystem::path> UserDataFolder(std::string& error);

}  // namespace Game
