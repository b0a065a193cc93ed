#pragma once

#include <memory>
#include <span>

#include "data/LevelInfo.h"
#include "engine/core/Math.h"
#include "engine/input/Physics.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/Disposable.h"
#include "framework/ObservableDictionary.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "level/UnitSettleMotion.h"

namespace Engine {
class Animator;
class DrawLayer;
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
        // The block under the pointer while a unit is dragged, and who stands in each block:
        // the unit standing where another is about to be dropped moves its badge aside, so
        // both numbers stay readable. Either may be left empty (the badge then stays put).
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyObservableValue<const GameData::TowerBlockInfo*>>
            hoveredBlock;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableDictionary<
            const GameData::TowerBlockInfo*, const GameData::UnitInfo*>>
            unitsByTowerBlocks;
    };

    // How far a held unit is lifted above the pointer, in world units, so that the finger does
    // not hide it; how much larger it is drawn; and the drawing layer that puts it over every
    // tower and badge.
    static constexpr float kLiftHeight = 1.3f;
    static constexpr float kLiftScale = 1.2f;
    static constexpr int kLiftLayer = 100;
    // How far apart, in world units, the two units of a fight stand in their shared block.
    static constexpr float kFightStandOff = 0.55f;
    // How much of that distance is left between them when they clash.
    static constexpr float kMeetingGap = 0.7f;
    // How far aside a badge moves while another unit is held over its unit, in world units.
    static constexpr float kBadgeAside = 0.95f;

    // Binds the view; called once right after the unit's template is instantiated.
    void SetCtx(Ctx ctx);

    // Reads "animator", "vfxSpawnTransform", "deadVFX", "mergeVFX" and the optional
    // "liftShadow" (shown under a held unit) and "badges" (moved aside over a drop target).
    void Deserialize(Engine::FieldReader& fields) override;

    // The unit this view shows.
    [[nodiscard]] const GameData::UnitInfo* unitInfo() const { return _ctx.unitInfo; }
    // Whether the unit is drawn lifted (held by the player).
    [[nodiscard]] bool lifted() const { return _lifted; }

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
    // Brings the two fighters toward each other until the clash.
    void StartApproach();
    void PlayFightWin();
    void PlayFightLoose();
    void OnMerge(const GameData::UnitInfo* unitInfo);
    void SpawnEffect(const Engine::Template& effect);
    // Draws the unit lifted (larger, with its shadow, over everything) or back at rest.
    void SetLifted(bool lifted);
    // Keeps the badge beside a unit held over this one, on the side away from the pointer.
    void PlaceBadges();
    [[nodiscard]] bool IsDropTarget() const;
    // Whether the press's hits include the floor that holds the unit.
    [[nodiscard]] bool IsFloorHit(std::span<const Engine::RaycastHit> hits) const;
    void BindSounds();
    // The fight's sound on the unit that fought, and the winner's health for later merges.
    void SoundFight(const GameData::UnitInfo* winner, const GameData::UnitInfo* looser, int gained);
    void OnFollowPointerChanged(bool follow);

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
    Engine::Ref<Engine::GameObject> liftShadow;
    Engine::Ref<Engine::Transform> badges;
    Engine::Ref<Engine::DrawLayer> _drawLayer;
    // The look at rest, from the template: scale, badge and shadow places.
    Engine::Vector3 _restScale = Engine::Vector3::One();
    Engine::Vector3 _badgesRest{};
    Engine::Vector3 _shadowRest{};
    bool _lifted = false;
    // The block that held the unit when it was picked up: a unit let go that is still there
    // was refused (or dropped outside every block).
    const Engine::Transform* _pickedUpFrom = nullptr;
    // Where in its block the unit rests: aside during a fight, else the block's origin.
    Engine::Vector3 _standOffset{};
    UnitSettleMotion _settle;
    // The pending return from standing aside, of the latest fight only.
    Orbant::Framework::DisposablePtr _standApartTimer;
    // The two fighters closing in on each other until the clash, and how far the unit has
    // come in from where it stood apart: its badges stay there, so that neither number hides
    // the other's while the figures meet.
    Orbant::Framework::DisposablePtr _approach;
    Engine::Vector3 _badgesHeld{};

    // For the sounds: the unit's health as the rules change it (it sets the merge's pitch),
    // and what the current drag has done so far.
    int _health = 0;
    bool _dragging = false;
    bool _foughtInDrag = false;
    Engine::Transform* _blockAtPickUp = nullptr;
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
