/*
 * Builds one tower from two halves that do not know each other: the model raises the shared
 * destroyFloor and gainFloor channels, and the view, subscribed to the same two objects, changes
 * the scene. Both halves are created in the constructor, and disposal ends by destroying the
 * view's scene object.
 */
#include "towers/TowerEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "towers/TowerPM.h"
#include "towers/TowerView.h"

namespace Game {

TowerEntity::TowerEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      destroyFloor(Engine::MakeShared<Orbant::Reactive::ReactiveEvent<int>>(0)),
      gainFloor(Engine::MakeShared<Orbant::Reactive::ReactiveTrigger>()) {
    // Both channels exist by now, as each half copies their shared pointers into its own Ctx.
    CreatePM();
    CreateView();
}

void TowerEntity::CreatePM() {
    TowerPMBase::Ctx pmCtx{
        .onTowerBlockGotEmpty = _ctx.onTowerBlockGotEmpty,
        .destroyFloor = destroyFloor,
        .gainFloor = gainFloor,
        .info = _ctx.towerInfo,
        .lastDrop = _ctx.lastDrop,
    };
    // The model's kind follows the tower record's side, the view's prefab below follows unitSide,
    // so both must name the same side.
    if (_ctx.towerInfo->side == GameData::UnitSide::PLAYER) {
        AddUnsafe(std::make_shared<TowerPMPlayer>(std::move(pmCtx)));
    } else {
        AddUnsafe(std::make_shared<TowerPMEnemy>(std::move(pmCtx)));
    }
}

void TowerEntity::CreateView() {
    const auto& towerContent = _ctx.contentProvider->Tower();
    const Engine::Template* prefab = _ctx.unitSide == GameData::UnitSide::PLAYER
                                         ? towerContent.TowerViewPlayer()
                                         : towerContent.TowerViewEnemy();
    view = Engine::Instantiate<TowerViewBase>(*prefab);
    view->SetCtx({
        .unitsTransforms = _ctx.unitsTransforms,
        .unitsByTowerBlocks = _ctx.unitsByTowerBlocks,
        .towerBlocksByTowers = _ctx.towerBlocksByTowers,
        .onInputEndTowerBlock = _ctx.onInputEndOnTowerBlock,
        .destroyFloor = destroyFloor,
        .gainFloor = gainFloor,
        .contentProvider = _ctx.contentProvider,
        .towerInfo = _ctx.towerInfo,
        .levelInfo = _ctx.levelInfo,
        .lastDrop = _ctx.lastDrop,
    });
}

void TowerEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The scene object can be gone before the entity is disposed.
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game
