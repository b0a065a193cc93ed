/*
 * Builds one floor by creating three channels and handing the same ones to a model and a view,
 * which never refer to each other. The model announces arriving units and, on an enemy tower,
 * destruction and sliding; the view acts on them.
 */
#include "towers/TowerBlockEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "towers/TowerBlockPM.h"
#include "towers/TowerBlockView.h"

namespace Game {

TowerBlockEntity::TowerBlockEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      onUnitLocatedInThisBlock(
          Engine::MakeShared<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*>>()),
      destroyThisBlock(Engine::MakeShared<Orbant::Reactive::ReactiveTrigger>()),
      putDownThisBlock(Engine::MakeShared<Orbant::Reactive::ReactiveTrigger>()) {
    // The model takes its first look at the map before the view subscribes, so the view places the
    // starting unit from the block's record instead.
    CreatePM();
    CreateView();
}

void TowerBlockEntity::CreatePM() {
    TowerBlockPMBase::Ctx pmCtx{
        .destroyFloor = _ctx.destroyFloor,
        .destroyThisBlock = destroyThisBlock,
        .putDownThisBlock = putDownThisBlock,
        .unitsByTowerBlocks = _ctx.unitsByTowerBlocks,
        .onUnitLocatedInThisBlock = onUnitLocatedInThisBlock,
        .blockInfo = _ctx.towerBlockInfo,
        .floorNumber = _ctx.floorNumber,
    };
    // Only the enemy model acts on destroyed floors: when floor 2 goes, block 2 is destroyed and
    // block 3 is put down.
    if (_ctx.unitSide == GameData::UnitSide::PLAYER) {
        _pm = AddUnsafe<TowerBlockPMBase>(Engine::MakeShared<TowerBlockPmPlayer>(std::move(pmCtx)));
    } else {
        _pm = AddUnsafe<TowerBlockPMBase>(Engine::MakeShared<TowerBlockPmEnemy>(std::move(pmCtx)));
    }
}

void TowerBlockEntity::CreateView() {
    view = Engine::Instantiate<TowerBlockViewBase>(*_ctx.viewPrefab, _ctx.rootTransform.Get());
    view->SetFloorNumber(_ctx.floorNumber);
    // The settings are passed as a plain pointer, so the content provider must outlive the view.
    view->SetCtx({
        .unitsTransforms = _ctx.unitsTransforms,
        .onUnitLocatedInThisBlock = onUnitLocatedInThisBlock,
        .startingLocalPosition = _ctx.startingLocalPosition,
        .destroyThisBlock = destroyThisBlock,
        .putDownThisBlock = putDownThisBlock,
        .onInputEndTowerBlock = _ctx.onInputEndOnTowerBlock,
        .blockInfo = _ctx.towerBlockInfo,
        .towerSettings = &_ctx.contentProvider->Settings().TowerSettings(),
    });
}

void TowerBlockEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The scene may already have destroyed the view.
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game
