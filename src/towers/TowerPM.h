#pragma once

#include <memory>

#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "rules/Drop.h"

namespace Game {

// The model of one tower: turns the level-wide "a block became empty" notice into this
// tower's own commands (lose that floor, or gain a floor on top), as the drop that emptied
// the block decided them.
class TowerPMBase : public Orbant::Framework::BaseDisposable {
public:
    // The level's emptied-block notice, the tower's two channels and record, and the drop the
    // rules applied last.
    struct Ctx {
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::TowerBlockInfo*>>
            onTowerBlockGotEmpty;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<int>> destroyFloor;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> gainFloor;
        const GameData::TowerInfo* info = nullptr;
        std::shared_ptr<const rules::DropResult> lastDrop;
    };

protected:
    // Subscribes to later emptied-block notices only, so nothing is delivered here and the
    // override is reached for every notice.
    explicit TowerPMBase(Ctx ctx);

    // Reacts to a block of any tower that has just lost its unit.
    virtual void OnTowerBlockGotEmpty(const GameData::TowerBlockInfo* towerBlockInfo) = 0;

    // The drop that emptied this block, or null when the last drop emptied another.
    [[nodiscard]] const rules::DropResult* DropThatEmptied(
        const GameData::TowerBlockInfo* towerBlockInfo) const;
    [[nodiscard]] const Ctx& ctx() const { return _ctx; }

private:
    Ctx _ctx;
};

// The player's tower gains an empty floor whenever a block that is not its own is emptied.
class TowerPMPlayer final : public TowerPMBase {
public:
    // The player's side adds nothing to the record of the base.
    struct Ctx {};

    // Passes the base record on.
    explicit TowerPMPlayer(TowerPMBase::Ctx ctx);

protected:
    void OnTowerBlockGotEmpty(const GameData::TowerBlockInfo* towerBlockInfo) override;

private:
    [[maybe_unused]] Ctx _ctx;
};

// An enemy tower loses the floor of an own block that was emptied.
class TowerPMEnemy final : public TowerPMBase {
public:
    // The enemy side adds nothing to the record of the base.
    struct Ctx {};

    // Passes the base record on.
    explicit TowerPMEnemy(TowerPMBase::Ctx ctx);

protected:
    void OnTowerBlockGotEmpty(const GameData::TowerBlockInfo* towerBlockInfo) override;

private:
    [[maybe_unused]] Ctx _ctx;
};

}  // namespace Game
