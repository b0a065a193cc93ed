#pragma once

#include "engine/content/Template.h"

namespace Game {

// The registry of every component type the game's templates and scenes may name: the
// engine's own and each game folder's.
[[nodiscard]] Engine::ComponentRegistry CreateGameComponentRegistry();

}  // namespace Game
