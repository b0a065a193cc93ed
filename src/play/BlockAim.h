#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "play/Script.h"

namespace Game {

// Where on the logical screen a pointer must go to hit a target now: a point as written, or
// the centre of a block's collider projected through the main camera as the block stands at
// this moment. Empty with `error` set when the block does not exist now (no such tower, no
// such floor, or a destroyed floor).
[[nodiscard]] std::optional<Engine::Vector2> AimAt(const PointerTarget& target, std::string& error);

}  // namespace Game
