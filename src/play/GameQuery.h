#pragma once

#include <optional>

#include "data/Enums.h"
#include "data/LevelInfo.h"

namespace Game {

class GameEntity;

// Read-only questions about the running game, asked by scripts and autoplay. Each answer is
// empty (or null) while no game is running: before the entry point has started on the first
// frame, or after the game has been torn down.
[[nodiscard]] GameEntity* RunningGameEntity();
[[nodiscard]] std::optional<GameData::GameState> CurrentGameState();
[[nodiscard]] std::optional<int> CurrentLevelIndex();
[[nodiscard]] const GameData::LevelInfo* CurrentLevelDefinition();

}  // namespace Game
