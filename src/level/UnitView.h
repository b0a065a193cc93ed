#pragma once

#include <array>
#include <memory>

#include "data/LevelInfo.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"

namespace Engine {
class Animator;
class Template;
}  // namespace Engine

namespace Game {

// The unit in the scene: reports a press on its own collider, follows the pointer while it is
// the dragged unit, otherwise sits at the origin of the block that holds it, and plays the
// attack, death and merge reactions. The template root carries it with the unit's collider.
class UnitViewBase : public Engine::Component {
public:
    // Given by the unit entity right after instantiation.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<bool>> followPointer;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*>> onInputBegin;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<
            const GameData::UnitInfo*, const GameData::UnitInfo*, int>>
            onFight;
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::UnitInfo*, int>>
            onMerge;
        const GameData::UnitInfo* unitInfo = nullptr;
    };

    // Binds the view; called once right after the unit's template is instantiated.
    void SetCtx(Ctx ctx);

    // Reads "animator", "vfxSpawnTransform", "deadVFX" and "mergeVFX".
    void Deserialize(Engine::FieldReader& fields) override;

    // The unit this view shows.
    [[nodiscard]] const GameData::UnitInfo* unitInfo() const { return _ctx.unitInfo; }

protected:
    UnitViewBase() = default;

private:
    void EveryUpdate();
    void OnInputBegin();
    void CalculatePointerOffset();
    void FollowPointer();
    void PlaceUnit(Engine::Transform* towerBlockTransform);
    void OnUnitsFight(const GameData::UnitInfo* winnerInfo, const GameData::UnitInfo* looserInfo,
                      int gainedHealth);
    void PlayFightWin();
    void PlayFightLoose();
    void OnMerge(const GameData::UnitInfo* unitInfo);
    void SpawnEffect(const Engine::Template& effect);

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Transform> vfxSpawnTransform;
    const Engine::Template* deadVFX = nullptr;
    const Engine::Template* mergeVFX = nullptr;
    Ctx _ctx;
    Engine::Ref<Engine::Transform> _transform;
    // The unit's screen position at the press: pixels, and z the depth in front of the camera.
    Engine::Vector3 screenPoint{};
    // World offset from the point under the pointer to the unit's position, kept for the drag.
    Engine::Vector3 offset{};
    std::array<Engine::RaycastHit, 10> hits{};
};

// The view on the player's unit templates.
class UnitViewPlayer final : public UnitViewBase {
public:
    // The player's side adds nothing to the base.
    struct Ctx {};

private:
    [[maybe_unused]] Ctx _ctx;
};

// The view on the enemy unit templates.
class UnitViewEnemy final : public UnitViewBase {
public:
    // The enemy side adds nothing to the base.
    struct Ctx {};

private:
    [[maybe_unused]] Ctx _ctx;
};

}  // namespace Game
