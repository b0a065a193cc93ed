#pragma once

#include <functional>
#include <memory>

#include "data/LevelInfo.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/objects/Runtime.h"

namespace CamuiTest {

// A level with a one-floor player tower and `enemyTowers` one-floor enemy towers.
[[nodiscard]] std::unique_ptr<GameData::LevelInfo> MakeLevel(int enemyTowers);

// A scene object carrying the UI root component, as the game's UI root.
[[nodiscard]] Engine::Ref<Engine::Transform> MakeUiRoot();

// Runs as many frames of the fixed step as `seconds` of real time take (at time scale 1,
// the same seconds of game time).
void RunFor(Engine::Runtime& runtime, double seconds);

// Runs frames until `done` holds, at most `maxFrames`; true when it came to hold.
[[nodiscard]] bool RunUntil(Engine::Runtime& runtime, const std::function<bool()>& done,
                            int maxFrames);

// Seconds of game time since the runtime started.
[[nodiscard]] double Now();

}  // namespace CamuiTest
