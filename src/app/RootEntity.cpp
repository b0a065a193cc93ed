/*
 * Construction copies the handed-down context into the game entity's own, adding the provider's
 * progress.
 */
#include "app/RootEntity.h"

#include "app/GameEntity.h"

namespace Game {

RootEntity::RootEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateGameEntity();
}

RootEntity::~RootEntity() = default;

void RootEntity::CreateGameEntity() {
    GameEntity::Ctx ctx;
    ctx.contentProvider = _ctx.contentProvider;
    ctx.uiRoot = _ctx.uiRoot;
    // The provider pointer defaults to null; progress then stays unassigned here.
    if (_ctx.contentProvider)
        ctx.progress = _ctx.contentProvider->progress;
    _gameEntity = AddUnsafe(std::make_shared<GameEntity>(std::move(ctx)));
}

}  // namespace Game
