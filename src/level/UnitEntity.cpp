/*
 * Assembles one unit from a model, a template-built view and a health display, and takes the scene
 * object down on disposal. Model and view share one followPointer flag, through which the model
 * tells the view that its unit is being dragged. Both also get the same merge and fight channels,
 * while the health map links the model to the display.
 */
#include "level/UnitEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "level/UnitHealthInfoEntity.h"
#include "level/UnitHealthInfoView.h"
#include "level/UnitPM.h"
#include "level/UnitView.h"

namespace Game {

UnitEntity::UnitEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      followPointer(Engine::MakeShared<Orbant::Reactive::ObservableValue<bool>>(false)) {
    // The order matters: the model's constructor writes the starting health that the display reads
    // when it binds, and the display is a component looked up on the view.
    CreatePM();
    CreateView();
    InitUnitHealthInfoEntity();
}

void UnitEntity::CreatePM() {
    UnitPMBase::Ctx pmCtx{
        .followPointer = followPointer,
        .unitsCurrentHealth = _ctx.unitsCurrentHealth,
        .draggedUnit = _ctx.draggedUnit,
        .onUnitMerged = _ctx.onUnitMerged,
        .onFight = _ctx.onFight,
        .unitInfo = _ctx.unitInfo,
    };
    if (_ctx.unitInfo->unitSide == GameData::UnitSide::PLAYER) {
        pm = AddUnsafe<UnitPMBase>(Engine::MakeShared<UnitPmPlayer>(std::move(pmCtx)));
    } else {
        pm = AddUnsafe<UnitPMBase>(Engine::MakeShared<UnitPmEnemy>(std::move(pmCtx)));
    }
}

void UnitEntity::CreateView() {
    const auto& units = _ctx.contentProvider->Units();
    const bool player = _ctx.unitInfo->unitSide == GameData::UnitSide::PLAYER;
    const bool soldier = _ctx.unitInfo->unitType == GameData::UnitType::SOLDIER;
    // Each test has a fallback: a side other than PLAYER takes an enemy template, and a type other
    // than SOLDIER takes a giant one.
    const Engine::Template* prefab = player
                                         ? (soldier ? units.PlayerSoldier() : units.PlayerGiant())
                                         : (soldier ? units.EnemySoldier() : units.EnemyGiant());
    view = Engine::Instantiate<UnitViewBase>(*prefab);
    view->SetCtx({
        .followPointer = followPointer,
        .onInputBegin = _ctx.onInputBegin,
        .onFight = _ctx.onFight,
        .onMerge = _ctx.onUnitMerged,
        .unitInfo = _ctx.unitInfo,
        .hoveredBlock = _ctx.hoveredBlock,
        .unitsByTowerBlocks = _ctx.unitsByTowerBlocks,
    });
    (*_ctx.unitsTransforms)[_ctx.unitInfo] = Engine::Ref<Engine::Transform>(
        std::static_pointer_cast<Engine::Transform>(view->transform().shared_from_this()));
}

void UnitEntity::InitUnitHealthInfoEntity() {
    AddUnsafe(Engine::MakeShared<UnitHealthInfoEntity>(UnitHealthInfoEntity::Ctx{
        .unitsCurrentHealth = _ctx.unitsCurrentHealth,
        .unitInfo = _ctx.unitInfo,
        .view = view->GetComponent<UnitHealthInfoView>(),
    }));
}

void UnitEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The scene object can be gone before the entity is disposed, so the reference is tested
    // before it is followed.
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game
