#pragma once

#include <memory>
#include <vector>

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/Disposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "rules/Drop.h"

namespace Game {

class TowerBlockEntity;
class TowerBlockViewBase;

// One tower in the world: places itself, builds its base, one block per floor and its top,
// adds an empty floor on top when it gains one and lowers its top when a floor is destroyed.
// Building a block registers it in the level's block maps.
class TowerViewBase : public Engine::Component {
public:
    // The level's maps and release channel, the tower's two channels, content and records.
    struct Ctx {
        std::shared_ptr<const GameData::UnitsTransforms> unitsTransforms;
        std::shared_ptr<GameData::UnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<GameData::TowerBlocksByTowers> towerBlocksByTowers;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>
            onInputEndTowerBlock;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<int>> destroyFloor;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> gainFloor;
        const GameData::ContentProvider* contentProvider = nullptr;
        const GameData::TowerInfo* towerInfo = nullptr;
        const GameData::LevelInfo* levelInfo = nullptr;
        // The drop the rules applied last: a gained floor's record comes from it.
        std::shared_ptr<const rules::DropResult> lastDrop;
    };

    // Binds the view and builds the whole tower at once.
    void SetCtx(Ctx ctx);

    // This tower's record.
    [[nodiscard]] const GameData::TowerInfo* towerInfo() const { return _ctx.towerInfo; }
    // The level this tower belongs to.
    [[nodiscard]] const GameData::LevelInfo* levelInfo() const { return _ctx.levelInfo; }
    // The block this view built with that floor number (gained floors included, destroyed
    // floors too); empty when there is none.
    [[nodiscard]] Engine::Ref<TowerBlockViewBase> FindBlock(int floorNumber) const;
    // How many blocks this view has built; never decreases.
    [[nodiscard]] int builtFloorsNumber() const { return _builtFloorsNumber; }
    // The instantiated top.
    [[nodiscard]] Engine::Ref<Engine::Transform> towerTop() const { return towerTopTransform; }

protected:
    // Places the tower in the world.
    virtual void SetPosition() = 0;
    // What the side does when one of its floors is destroyed.
    virtual void OnFloorDestroy() = 0;
    // Lowers the top by one floor with a short tween.
    void PutDownTheTop();

    [[nodiscard]] const Ctx& ctx() const { return _ctx; }

private:
    void BuildTower();
    void CreateTowerBlocks();
    void CreateTowerBlock(int floor, const GameData::TowerBlockInfo* info);
    void GainFloor();
    void RaiseTheTop();
    // Lifts the look of the top, already in its place at world height `to`, from `from` up to
    // it on the curve of a growing floor.
    [[nodiscard]] static Orbant::Framework::DisposablePtr RideTheTopUp(Engine::Transform& top,
                                                                       float from, float to);
    [[nodiscard]] Engine::Vector3 WorldPointAtHeight(float height) const;

    Ctx _ctx;
    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Engine::Transform> towerTopTransform;
    int _builtFloorsNumber = 0;
    // World height where the top's slides end: on the stack of the floors left.
    float _topStackedY = 0;
    // Every block built, by floor number - 1.
    std::vector<std::shared_ptr<TowerBlockEntity>> _blocks;
    // The top riding up on a floor that grows in.
    Orbant::Framework::DisposablePtr _topRise;
};

// The player's tower, half a gap left of the origin.
class TowerViewPlayer final : public TowerViewBase {
public:
    // This side adds nothing to the record of the base.
    struct Ctx {};

protected:
    void SetPosition() override;
    void OnFloorDestroy() override;

private:
    [[maybe_unused]] Ctx _ctx;
};

// An enemy tower, one gap to the right of the one before it.
class TowerViewEnemy final : public TowerViewBase {
public:
    // This side adds nothing to the record of the base.
    struct Ctx {};

protected:
    void SetPosition() override;
    void OnFloorDestroy() override;

private:
    [[maybe_unused]] Ctx _ctx;
};

}  // namespace Game
