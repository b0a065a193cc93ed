#include "ui/RoadMapUIPM.h"

#include <utility>

namespace Game::UI {

RoadMapUIPM::RoadMapUIPM(Ctx ctx) : _ctx(std::move(ctx)) {
    AddUnsafe(_ctx.currentEnemyTower->Subscribe(
        [this](const GameData::TowerInfo* const& tower) { OnNewEnemyTowerSet(tower); }));
    AddUnsafe(_ctx.onLevelWin->Subscribe([this] { OnLevelWin(); }));
}

void RoadMapUIPM::OnNewEnemyTowerSet(const GameData::TowerInfo* towerInfo) {
    // The tower itself is not inspected: every change of the current tower is one more stage
    // passed, whatever caused it.
    (void)towerInfo;
    ++currentTowerIndex;
    if (currentTowerIndex > 0)
        _ctx.onStagePassed->Notify(currentTowerIndex);
}

void RoadMapUIPM::OnLevelWin() {
    _ctx.onStagePassed->Notify(static_cast<int>(_ctx.levelInfo->enemyTowers.size()));
}

}  // namespace Game::UI
