/*
 * Builds small levels and a UI root for tests and steps the runtime by a fixed time per frame.
 * RunFor turns a duration into a frame count, while RunUntil polls a condition between frames.
 */
#include "common/CamuiFixtures.h"

#include <cmath>

#include "engine/drawing/UI.h"
#include "engine/objects/Time.h"

namespace CamuiTest {

namespace {

// Starting health differs by side, 7 for the player and 5 for an enemy, so the two can be told
// apart.
std::unique_ptr<GameData::TowerInfo> OneFloorTower(GameData::UnitSide side) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    tower->side = side;
    auto block = std::make_unique<GameData::TowerBlockInfo>();
    block->initialUnitInfo = std::make_unique<GameData::UnitInfo>();
    block->initialUnitInfo->unitSide = side;
    block->initialUnitInfo->startingHealth = side == GameData::UnitSide::PLAYER ? 7 : 5;
    tower->towerBlocks.push_back(std::move(block));
    return tower;
}

}  // namespace

std::unique_ptr<GameData::LevelInfo> MakeLevel(int enemyTowers) {
    auto level = std::make_unique<GameData::LevelInfo>();
    level->playerTower = OneFloorTower(GameData::UnitSide::PLAYER);
    for (int i = 0; i < enemyTowers; ++i) {
        level->enemyTowers.push_back(OneFloorTower(GameData::UnitSide::ENEMY));
    }
    return level;
}

Engine::Ref<Engine::Transform> MakeUiRoot() {
    auto& root = Engine::CreateGameObject("UI");
    root.AddComponent<Engine::UIRoot>();
    return root.GetComponent<Engine::Transform>();
}

void RunFor(Engine::Runtime& runtime, double seconds) {
    const double step = runtime.options().fixedDeltaTime;
    // Rounds a part frame up: 0.29 s is 17.4 steps and runs 18. The small subtraction keeps
    // floating-point noise in a whole count, such as 0.3 s at 18 steps, from adding a frame.
    const auto frames = static_cast<int>(std::ceil(seconds / step - 1e-6));
    for (int frame = 0; frame < frames; ++frame)
        runtime.Frame();
}

bool RunUntil(Engine::Runtime& runtime, const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Checked before stepping, so a condition that already holds runs no frame.
        if (done())
            return true;
        runtime.Frame();
    }
    return done();
}

double Now() {
    return Engine::Time::time();
}

}  // namespace CamuiTest
