#include "towers/TowerPM.h"

#include <utility>

namespace Game {

TowerPMBase::TowerPMBase(Ctx ctx) : _ctx(std::move(ctx)) {
    AddUnsafe(_ctx.onTowerBlockGotEmpty->SubscribeWithSkip(
        [this](const GameData::TowerBlockInfo* block) { OnTowerBlockGotEmpty(block); }));
}

bool TowerPMBase::OwnsBlock(const GameData::TowerBlockInfo* towerBlockInfo) const {
    // Content loading refuses a tower without blocks, so the set exists once the view has
    // been built; a missing set still counts as empty rather than failing the notice.
    const auto found = _ctx.towerBlocksByTowers->find(_ctx.info);
    return found != _ctx.towerBlocksByTowers->end() && found->second.Contains(towerBlockInfo);
}

TowerPMPlayer::TowerPMPlayer(TowerPMBase::Ctx ctx) : TowerPMBase(std::move(ctx)) {}

void TowerPMPlayer::OnTowerBlockGotEmpty(const GameData::TowerBlockInfo* towerBlockInfo) {
    if (OwnsBlock(towerBlockInfo))
        return;
    ctx().gainFloor->Notify();
}

TowerPMEnemy::TowerPMEnemy(TowerPMBase::Ctx ctx) : TowerPMBase(std::move(ctx)) {}

void TowerPMEnemy::OnTowerBlockGotEmpty(const GameData::TowerBlockInfo* towerBlockInfo) {
    if (!OwnsBlock(towerBlockInfo))
        return;
    const auto& blocks = ctx().info->towerBlocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].get() == towerBlockInfo) {
            ctx().destroyFloor->Notify(static_cast<int>(i) + 1);
            return;
        }
    }
}

}  // namespace Game
