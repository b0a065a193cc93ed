#pragma once

#include <memory>

#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

// The model of one floor: it tells the block view when a unit arrives in the block, and on an
// enemy tower it turns the tower's destroyed-floor number into "destroy this block" or "put
// this block down".
class TowerBlockPMBase : public Orbant::Framework::BaseDisposable {
public:
    // The tower's destroyed-floor channel, the block's own channels, the level's map and the
    // block's record and floor number.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<int>> destroyFloor;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> destroyThisBlock;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> putDownThisBlock;
        std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*>>
            onUnitLocatedInThisBlock;
        const GameData::TowerBlockInfo* blockInfo = nullptr;
        int floorNumber = 0;
    };

    // The unit this block held at the last look at the map; null for none.
    [[nodiscard]] const GameData::UnitInfo* currentLocatedUnit() const {
        return _currentLocatedUnit;
    }

protected:
    explicit TowerBlockPMBase(Ctx ctx);

    // Subscribes to the map and to the tower's destroyed floors (which delivers its stored
    // number at once to OnDestroyFloor) and takes the first look at the map. The most derived
    // constructor calls it last, so that the override receives that first delivery.
    void Init();

    // Reacts to a destroyed floor of the owning tower (floor numbers start at 1).
    virtual void OnDestroyFloor(int floorNumber) = 0;

    [[nodiscard]] const Ctx& ctx() const { return _ctx; }

private:
    void HandleUnitsLocations();

    Ctx _ctx;
    const GameData::UnitInfo* _currentLocatedUnit = nullptr;
};

// A block of the player's tower: never destroyed or put down.
class TowerBlockPmPlayer final : public TowerBlockPMBase {
public:
    // The player's side adds nothing to the record of the base.
    struct Ctx {};

    // Passes the base record on and subscribes.
    explicit TowerBlockPmPlayer(TowerBlockPMBase::Ctx ctx);

protected:
    void OnDestroyFloor(int floorNumber) override;

private:
    [[maybe_unused]] Ctx _ctx;
};

// A block of an enemy tower: destroyed with its floor, put down when a floor below goes.
class TowerBlockPmEnemy final : public TowerBlockPMBase {
public:
    // The enemy side adds nothing to the record of the base.
    struct Ctx {};

    // Passes the base record on and subscribes.
    explicit TowerBlockPmEnemy(TowerBlockPMBase::Ctx ctx);

protected:
    void OnDestroyFloor(int floorNumber) override;

private:
    [[maybe_unused]] Ctx _ctx;
};

}  // namespace Game
