#include "towers/TowerBlockPM.h"

#include <utility>

namespace Game {

TowerBlockPMBase::TowerBlockPMBase(Ctx ctx) : _ctx(std::move(ctx)) {}

void TowerBlockPMBase::Init() {
    // Only this block's entry can change what it holds: a level's blocks are only ever added
    // (each before its model), and every change of an entry raises a notice about it. So the
    // block listens to its own entry's notices, and a level of many floors does not wake every
    // block for every floor built.
    const auto& map = *_ctx.unitsByTowerBlocks;
    const GameData::TowerBlockInfo* own = _ctx.blockInfo;
    AddUnsafe(map.ObserveAdd(own).Subscribe([this](const auto&) { HandleUnitsLocations(); }));
    AddUnsafe(map.ObserveRemove(own).Subscribe([this](const auto&) { HandleUnitsLocations(); }));
    AddUnsafe(map.ObserveReplace(own).Subscribe([this](const auto&) { HandleUnitsLocations(); }));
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
