#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/core/Math.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Engine {
class Template;
}

namespace Game {

class TowerBlockPMBase;
class TowerBlockViewBase;

// One floor of a tower: its model, its view under the tower view, and the three block-local
// channels between them.
class TowerBlockEntity final : public Orbant::Framework::BaseDisposable {
public:
    // Filled by the tower view for every floor it builds.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>
            onInputEndOnTowerBlock;
        std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<const GameData::UnitsTransforms> unitsTransforms;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<int>> destroyFloor;
        Engine::Vector3 startingLocalPosition{};
        const Engine::Template* viewPrefab = nullptr;
        Engine::Ref<Engine::Transform> rootTransform;
        const GameData::TowerBlockInfo* towerBlockInfo = nullptr;
        GameData::UnitSide unitSide = GameData::UnitSide::PLAYER;
        const GameData::ContentProvider* contentProvider = nullptr;
        int floorNumber = 0;
    };

    // Builds the model first, then the view under the tower view.
    explicit TowerBlockEntity(Ctx ctx);

    // The block's view (empty once its scene object is gone).
    [[nodiscard]] Engine::Ref<TowerBlockViewBase> blockView() const { return view; }
    // The block's model.
    [[nodiscard]] const std::shared_ptr<TowerBlockPMBase>& model() const { return _pm; }

protected:
    void OnDispose() override;

private:
    void CreatePM();
    void CreateView();

    Ctx _ctx;
    Engine::Ref<TowerBlockViewBase> view;
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*>>
        onUnitLocatedInThisBlock;
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> destroyThisBlock;
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> putDownThisBlock;
    std::shared_ptr<TowerBlockPMBase> _pm;
};

}  // namespace Game
