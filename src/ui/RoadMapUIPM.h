#pragma once

#include <memory>

#include "data/LevelInfo.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Game::UI {

// Counts the enemy towers the player has got past and announces the count on onStagePassed.
class RoadMapUIPM final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyObservableValue<const GameData::TowerInfo*>>
            currentEnemyTower;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLevelWin;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<int>> onStagePassed;
        const GameData::LevelInfo* levelInfo = nullptr;
    };

    // Follows the current enemy tower (its current value counts as the first, unpassed stage)
    // and the level's win.
    explicit RoadMapUIPM(Ctx ctx);

private:
    void OnNewEnemyTowerSet(const GameData::TowerInfo* towerInfo);
    void OnLevelWin();

    Ctx _ctx;
    // Deliveries of the current enemy tower so far, minus one: the index of the stage in play.
    int currentTowerIndex = -1;
};

}  // namespace Game::UI
