#pragma once

#include <memory>

#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"

namespace Game {

// The model of one unit: keeps its health in the level's health map and tells its view
// whether it is the dragged unit.
class UnitPMBase : public Orbant::Framework::BaseDisposable {
public:
    // The unit's drag flag, the level's health map and channels, and the unit.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> followPointer;
        std::shared_ptr<GameData::UnitsCurrentHealth> unitsCurrentHealth;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<const GameData::UnitInfo*>>
            draggedUnit;
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::UnitInfo*, int>>
            onUnitMerged;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<
            const GameData::UnitInfo*, const GameData::UnitInfo*, int>>
            onFight;
        const GameData::UnitInfo* unitInfo = nullptr;
    };

protected:
    // Subscribes to the dragged unit, merges and fights, then writes the starting health.
    explicit UnitPMBase(Ctx ctx);

private:
    void OnDraggedUnitChange(const GameData::UnitInfo* unitInfo);
    void OnUnitMerged(const GameData::UnitInfo* unitInfo, int gainedHealth);
    void OnFight(const GameData::UnitInfo* winnerInfo, const GameData::UnitInfo* looserInfo,
                 int gainedHealth);
    void Init();
    void SetHealth(int newHealth);

    Ctx _ctx;
};

// The model of a player's unit.
class UnitPmPlayer final : public UnitPMBase {
public:
    // The player's side adds nothing to the base.
    struct Ctx {};

    // Passes the base record on.
    explicit UnitPmPlayer(UnitPMBase::Ctx ctx);

private:
    [[maybe_unused]] Ctx _ctx;
};

// The model of an enemy unit.
class UnitPmEnemy final : public UnitPMBase {
public:
    // The enemy side adds nothing to the base.
    struct Ctx {};

    // Passes the base record on.
    explicit UnitPmEnemy(UnitPMBase::Ctx ctx);

private:
    [[maybe_unused]] Ctx _ctx;
};

}  // namespace Game
