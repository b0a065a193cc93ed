#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "rules/Drop.h"

namespace Game {

class TowerPMBase;
class TowerViewBase;

// One tower of a level: its model, its view (which builds the floors) and the two channels
// between them, "destroy this floor" and "gain a floor".
class TowerEntity final : public Orbant::Framework::BaseDisposable {
public:
    // Filled by the level entity, one per tower.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>
            onInputEndOnTowerBlock;
        std::shared_ptr<GameData::UnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<GameData::TowerBlocksByTowers> towerBlocksByTowers;
        std::shared_ptr<const GameData::UnitsTransforms> unitsTransforms;
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::TowerBlockInfo*>>
            onTowerBlockGotEmpty;
        GameData::UnitSide unitSide = GameData::UnitSide::PLAYER;
        const GameData::TowerInfo* towerInfo = nullptr;
        const GameData::LevelInfo* levelInfo = nullptr;
        const GameData::ContentProvider* contentProvider = nullptr;
        // The drop the rules applied last, set before they announce its emptied block: the
        // floors it lost and gained.
        std::shared_ptr<const rules::DropResult> lastDrop;
    };

    // Builds the model first, then the view, which builds the floors.
    explicit TowerEntity(Ctx ctx);

    // The tower's view (empty once its scene object is gone).
    [[nodiscard]] Engine::Ref<TowerViewBase> towerView() const { return view; }

protected:
    void OnDispose() override;

private:
    void CreatePM();
    void CreateView();

    Ctx _ctx;
    Engine::Ref<TowerViewBase> view;
    // Carries the floor number (1 at the bottom) of an enemy floor to remove.
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<int>> destroyFloor;
    // Asks the tower to add one empty floor on top.
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> gainFloor;
};

}  // namespace Game
