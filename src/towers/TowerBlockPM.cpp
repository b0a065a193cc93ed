#include "towers/TowerBlockPM.h"

#include <utility>

namespace Game {

TowerBlockPMBase::TowerBlockPMBase(Ctx ctx) : _ctx(std::move(ctx)) {}

void TowerBlockPMBase::Init() {
    const auto& map = *_ctx.unitsByTowerBlocks;
    AddUnsafe(map.ObserveAdd().Subscribe([this](const auto&) { HandleUnitsLocations(); }));
    AddUnsafe(map.ObserveRemove().Subscribe([this](const auto&) { HandleUnitsLocations(); }));
    AddUnsafe(map.ObserveReplace().Subscribe([this](const auto&) { HandleUnitsLocations(); }));
    AddUnsafe(
        _ctx.destroyFloor->Subscribe([this](int floorNumber) { OnDestroyFloor(floorNumber); }));
    HandleUnitsLocations();
}

void TowerBlockPMBase::HandleUnitsLocations() {
    const GameData::UnitInfo* located = (*_ctx.unitsByTowerBlocks)[_ctx.blockInfo];
    if (located == _currentLocatedUnit)
        return;
    if (located != nullptr)
        _ctx.onUnitLocatedInThisBlock->Notify(located);
    _currentLocatedUnit = located;
}

TowerBlockPmPlayer::TowerBlockPmPlayer(TowerBlockPMBase::Ctx ctx)
    : TowerBlockPMBase(std::move(ctx)) {
    Init();
}

void TowerBlockPmPlayer::OnDestroyFloor(int floorNumber) {
    (void)floorNumber;
}

TowerBlockPmEnemy::TowerBlockPmEnemy(TowerBlockPMBase::Ctx ctx) : TowerBlockPMBase(std::move(ctx)) {
    Init();
}

void TowerBlockPmEnemy::OnDestroyFloor(int floorNumber) {
    const int own = ctx().floorNumber;
    if (own == floorNumber) {
        ctx().destroyThisBlock->Notify();
    } else if (own > floorNumber) {
        ctx().putDownThisBlock->Notify();
    }
}

}  // namespace Game
