#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/core/Math.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "towers/FloorMotion.h"

namespace Engine {
class Template;
}

namespace Game {

// One floor in the scene: a drop target for the pointer, the holder of the unit standing in
// it, and the visuals that puff away when the floor is destroyed or slide down one floor when
// a floor below goes. The template root carries this component and the floor's collider.
class TowerBlockViewBase : public Engine::Component {
public:
    // Given by the block entity right after instantiation.
    struct Ctx {
        std::shared_ptr<const GameData::UnitsTransforms> unitsTransforms;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*>>
            onUnitLocatedInThisBlock;
        Engine::Vector3 startingLocalPosition{};
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> destroyThisBlock;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> putDownThisBlock;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>
            onInputEndTowerBlock;
        const GameData::TowerBlockInfo* blockInfo = nullptr;
        const GameData::TowerSettings* towerSettings = nullptr;
    };

    // Binds the block: places it, follows its model's commands and starts the release test.
    void SetCtx(Ctx ctx);

    // Reads "viewRoot" and "poofVFX".
    void Deserialize(Engine::FieldReader& fields) override;

    // The floor's record (the key of the level's maps).
    [[nodiscard]] const GameData::TowerBlockInfo* blockInfo() const { return _ctx.blockInfo; }
    // The fixed floor number the tower gave this block (1 at the bottom); set by the block
    // entity before SetCtx.
    [[nodiscard]] int floorNumber() const { return _floorNumber; }
    void SetFloorNumber(int floorNumber) { _floorNumber = floorNumber; }
    // True once the floor has been destroyed (hidden, collider off).
    [[nodiscard]] bool IsDestroyedFloor() const { return _destroyed; }
    // World centre of the floor's collider (the block's position when it has none).
    [[nodiscard]] Engine::Vector3 ColliderCenter() const;
    // A floor the tower has just gained grows into its place (its look only).
    void GrowIn();

private:
    void SetStartingPosition();
    void EveryUpdate();
    void GrabUnitTransform(const GameData::UnitInfo* unit);
    void Destroy();
    void PutDown();

    Engine::Ref<Engine::GameObject> viewRoot;
    const Engine::Template* poofVFX = nullptr;
    Ctx _ctx;
    int _floorNumber = 0;
    bool _destroyed = false;
    // World height of the block's place in the stack (base + first floor height + index x
    // floors gap): where its slides end.
    float _stackedY = 0;
    // Where the look rests, and its motion now (a growth or a landing's settle).
    FloorMotion::Rest _lookRest;
    Orbant::Framework::DisposablePtr _lookMotion;
};

// The player-side block kind; it behaves exactly as the base.
class TowerBlockViewPlayer final : public TowerBlockViewBase {
public:
    // This side adds nothing to the record of the base.
    struct Ctx {};

private:
    [[maybe_unused]] Ctx _ctx;
};

// The enemy-side block kind: a plain marker component with nothing to do; enemy floors run on
// TowerBlockViewBase like every other floor.
class TowerBlockViewEnemy final : public Engine::Component {
public:
    // This side adds nothing to the record of the base.
    struct Ctx {};

    // Stores the (empty) context.
    void SetCtx(Ctx ctx) { _ctx = ctx; }

private:
    Ctx _ctx;
};

}  // namespace Game
