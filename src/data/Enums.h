#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameData {

// The game's state; the names are also what the debug log shows on each change.
enum class GameState : std::int32_t { START = 0, PREVIEW = 1, ACTION = 2, WIN = 3, GAMEOVER = 4 };
enum class UnitSide : std::int32_t { PLAYER = 0, ENEMY = 1 };
enum class UnitType : std::int32_t { SOLDIER = 0, GIANT = 1 };
// Whether a run keeps the player's progress (the level list's place and stars) or plays a
// level of its own (the daily level, a level file) that leaves them alone.
enum class ProgressKeeping { Kept, NotKept };

[[nodiscard]] std::string ToString(GameState state);
[[nodiscard]] std::string ToString(UnitSide side);
[[nodiscard]] std::string ToString(UnitType type);

// Parsing by name, as content files write them; empty for an unknown name.
[[nodiscard]] std::optional<GameState> ParseGameState(std::string_view name);
[[nodiscard]] std::optional<UnitSide> ParseUnitSide(std::string_view name);
[[nodiscard]] std::optional<UnitType> ParseUnitType(std::string_view name);

}  // namespace GameData
