#pragma once

#include <memory>
#include <unordered_map>

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"

namespace Game {

class UnitPMBase;
class UnitViewBase;

// One unit of a level: its model, its view (instantiated from the unit's template and taken
// over by the block that holds it) and its health display. Disposing it removes the unit.
class UnitEntity final : public Orbant::Framework::BaseDisposable {
public:
    // Filled by the level entity, one per defined block.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*>> onInputBegin;
        std::shared_ptr<GameData::UnitsCurrentHealth> unitsCurrentHealth;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<const GameData::UnitInfo*>>
            draggedUnit;
        std::shared_ptr<GameData::UnitsTransforms> unitsTransforms;
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::UnitInfo*, int>>
            onUnitMerged;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<
            const GameData::UnitInfo*, const GameData::UnitInfo*, int>>
            onFight;
        const GameData::UnitInfo* unitInfo = nullptr;
        const GameData::ContentProvider* contentProvider = nullptr;
        // Handed on to the view, which moves its badge aside while another unit is held over
        // this one; may be left empty.
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyObservableValue<const GameData::TowerBlockInfo*>>
            hoveredBlock;
        std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> unitsByTowerBlocks;
    };

    // Builds the model, the view (registering its transform) and the health display.
    explicit UnitEntity(Ctx ctx);

    // The unit's view (empty once its scene object is gone).
    [[nodiscard]] Engine::Ref<UnitViewBase> unitView() const { return view; }

protected:
    void OnDispose() override;

private:
    void CreatePM();
    void CreateView();
    void InitUnitHealthInfoEntity();

    Ctx _ctx;
    std::shared_ptr<UnitPMBase> pm;
    Engine::Ref<UnitViewBase> view;
    std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> followPointer;
};

// The entity of every unit built with a level, by the unit's record.
using UnitEntitiesByUnitInfo =
    std::unordered_map<const GameData::UnitInfo*, std::shared_ptr<UnitEntity>>;

}  // namespace Game
