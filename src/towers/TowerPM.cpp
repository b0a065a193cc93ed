/*
 * Turns an emptied-block notice into a command for one tower by matching it to the drop that
 * caused it. Each side's override asks for that drop, then raises its channel or stays quiet.
 */
#include "towers/TowerPM.h"

#include <utility>

namespace Game {

TowerPMBase::TowerPMBase(Ctx ctx) : _ctx(std::move(ctx)) {
    AddUnsafe(_ctx.onTowerBlockGotEmpty->SubscribeWithSkip(
        [this](const GameData::TowerBlockInfo* block) { OnTowerBlockGotEmpty(block); }));
}

const rules::DropResult* TowerPMBase::DropThatEmptied(
    const GameData::TowerBlockInfo* towerBlockInfo) const {
    const rules::DropResult* drop = _ctx.lastDrop.get();
    // lastDrop holds just the latest drop, so a notice about another block must not be answered
    // from it.
    if (drop == nullptr || towerBlockInfo == nullptr || drop->emptiedBlock != towerBlockInfo)
        return nullptr;
    return drop;
}

TowerPMPlayer::TowerPMPlayer(TowerPMBase::Ctx ctx) : TowerPMBase(std::move(ctx)) {}

void TowerPMPlayer::OnTowerBlockGotEmpty(const GameData::TowerBlockInfo* towerBlockInfo) {
    const rules::DropResult* drop = DropThatEmptied(towerBlockInfo);
    if (drop != nullptr && drop->floorGained)
        ctx().gainFloor->Notify();
}

TowerPMEnemy::TowerPMEnemy(TowerPMBase::Ctx ctx) : TowerPMBase(std::move(ctx)) {}

void TowerPMEnemy::OnTowerBlockGotEmpty(const GameData::TowerBlockInfo* towerBlockInfo) {
    const rules::DropResult* drop = DropThatEmptied(towerBlockInfo);
    // The notice covers blocks of any tower, so an enemy model acts just when the lost floor's
    // record names its own tower.
    if (drop != nullptr && drop->floorLost && drop->floorLost->towerInfo == ctx().info)
        ctx().destroyFloor->Notify(drop->floorLost->floor);
}

}  // namespace Game
