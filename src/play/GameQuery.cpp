/*
 * Walks from the root to the running game entity and reads its state, level index and level
 * definition. The other queries start from RunningGameEntity and check what they go through for
 * null, so a missing link gives an empty or null answer instead of a crash.
 */
#include "play/GameQuery.h"

#include "app/GameEntity.h"
#include "app/Root.h"
#include "app/RootEntity.h"

namespace Game {

GameEntity* RunningGameEntity() {
    Root* root = Root::Instance();
    if (!root || !root->rootEntity())
        return nullptr;
    return root->rootEntity()->gameEntity();
}

std::optional<GameData::GameState> CurrentGameState() {
    GameEntity* game = RunningGameEntity();
    if (!game || !game->gameState())
        return std::nullopt;
    return game->gameState()->Value();
}

std::optional<int> CurrentLevelIndex() {
    GameEntity* game = RunningGameEntity();
    if (!game || !game->levelIndex())
        return std::nullopt;
    return game->levelIndex()->Value();
}

const GameData::LevelInfo* CurrentLevelDefinition() {
    GameEntity* game = RunningGameEntity();
    return game ? game->currentLevelInfo() : nullptr;
}

}  // namespace Game
