#include "level/UnitView.h"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "audio/EffectRecipe.h"
#include "audio/SoundSystem.h"
#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/Shapes.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/Physics.h"
#include "engine/objects/Animator.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"
#include "framework/DebugLog.h"
#include "level/BadgeSize.h"
#include "level/UnitHealthInfoView.h"

namespace Game {

namespace {

// The trigger of the winner's lunge on every unit's animator.
const std::string kAttackTrigger = "Attack";
// Delay between a lost fight and the death puff, in seconds of game time; the rules remove the
// loser right after it.
constexpr float kDeathEffectDelay = 0.2F;
// The fighters close in over most of that time and stand blade to blade for its last frames.
constexpr float kApproachSeconds = 0.15F;
// A merge's swell: how much larger the unit that stays grows, and for how long.
constexpr float kMergePop = 0.22F;
constexpr float kMergePopSeconds = 0.28F;
constexpr float kPi = 3.14159265F;
// How long a spawned effect stays, in seconds of game time.
constexpr float kEffectLifetime = 2.0F;

}  // namespace

void UnitViewBase::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("animator", animator);
    fields.TransformRef("vfxSpawnTransform", vfxSpawnTransform);
    deadVFX = fields.TemplateRef("deadVFX");
    mergeVFX = fields.TemplateRef("mergeVFX");
    fields.ObjectRef("liftShadow", liftShadow);
    fields.TransformRef("badges", badges);
}

void UnitViewBase::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    _transform = Engine::Ref<Engine::Transform>(
        std::static_pointer_cast<Engine::Transform>(transform().shared_from_this()));
    _restScale = transform().localScale();
    _drawLayer = GetComponent<Engine::DrawLayer>();
    if (!_drawLayer)
        _drawLayer = Engine::Ref<Engine::DrawLayer>(std::static_pointer_cast<Engine::DrawLayer>(
            gameObject().AddComponent<Engine::DrawLayer>().shared_from_this()));
    if (badges)
        _badgesRest = badges->localPosition();
    if (liftShadow) {
        _shadowRest = liftShadow->transform().localPosition();
        liftShadow->SetActive(false);
    }
    // One per-frame entry for all of the unit's work, in the order it always ran; a level
    // holds a unit on every floor, and each entry is memory the build touches.
    // The press is tested first, against where the unit and its floor were last drawn: a unit
    // gliding home or standing aside must be found where the player saw it.
    Engine::AddTo(Engine::EveryUpdate([this] {
                      const bool follow = _ctx.followPointer->Value();
                      EveryUpdate();
                      if (follow)
                          FollowPointer();
                      else
                          PlaceUnit(nullptr);
                  }),
                  *this);
    // The fight's look and then its sound, from one subscription: every unit of the level
    // hears every fight.
    Engine::AddTo(
        _ctx.onFight->SubscribeWithSkip(
            [this](const GameData::UnitInfo* winner, const GameData::UnitInfo* looser, int gained) {
                OnUnitsFight(winner, looser, gained);
                SoundFight(winner, looser, gained);
            }),
        *this);
    Engine::AddTo(
        _ctx.onMerge->Subscribe([this](const GameData::UnitInfo* unit, int) { OnMerge(unit); }),
        *this);
    BindSounds();
}

// Sounds follow what the unit shows: lifted when it starts following the pointer; when it
// stops, a drop if it now stands in another block, a refusal if it jumps back to its own
// (a fight has its own sound, and a unit merged away is gone); the fight's outcome on the
// player's unit (SoundFight, heard with the fight's look); the merge on the unit that stays,
// higher for more health.
void UnitViewBase::BindSounds() {
    _health = _ctx.unitInfo->startingHealth;
    Engine::AddTo(_ctx.followPointer->SubscribeWithSkip(
                      [this](const bool& follow) { OnFollowPointerChanged(follow); }),
                  *this);
    Engine::AddTo(
        _ctx.onMerge->SubscribeWithSkip([this](const GameData::UnitInfo* unit, int gained) {
            if (unit != _ctx.unitInfo)
                return;
            _health =
                static_cast<int>(static_cast<unsigned>(_health) + static_cast<unsigned>(gained));
            Audio::Sounds::Play(Audio::SoundEffect::Merge, Audio::MergePitch(_health));
        }),
        *this);
}

void UnitViewBase::SoundFight(const GameData::UnitInfo* winner, const GameData::UnitInfo* looser,
                              int gained) {
    if (winner == _ctx.unitInfo)
        _health = static_cast<int>(static_cast<unsigned>(_health) + static_cast<unsigned>(gained));
    if (winner != _ctx.unitInfo && looser != _ctx.unitInfo)
        return;
    _foughtInDrag = true;
    if (_ctx.unitInfo->unitSide == GameData::UnitSide::PLAYER) {
        Audio::Sounds::Play(winner == _ctx.unitInfo ? Audio::SoundEffect::FightWon
                                                    : Audio::SoundEffect::FightLost);
        Engine::PlayHaptic(Engine::HapticCue::Fight);
    }
}

void UnitViewBase::OnFollowPointerChanged(bool follow) {
    if (follow) {
        _dragging = true;
        _foughtInDrag = false;
        _blockAtPickUp = transform().parent();
        Audio::Sounds::Play(Audio::SoundEffect::PickUp);
        Engine::PlayHaptic(Engine::HapticCue::PickUp);
        return;
    }
    if (!std::exchange(_dragging, false) || gameObject().IsDestroyed() || _foughtInDrag)
        return;
    const bool moved = transform().parent() != _blockAtPickUp;
    Audio::Sounds::Play(moved ? Audio::SoundEffect::Drop : Audio::SoundEffect::RefusedDrop);
    if (!moved)
        Engine::PlayHaptic(Engine::HapticCue::RefusedDrop);
}

void UnitViewBase::EveryUpdate() {
    PlaceBadges();
    if (!Engine::Input::GetMouseButtonDown(0))
        return;
    // Tested where the pointer went down: a quick flick has moved on by the end of the frame.
    // The hits are only looked at here, so they live here rather than in every unit.
    std::array<Engine::RaycastHit, 10> hits{};
    if (Engine::Physics::ScreenRayHits(Engine::Input::mousePressPosition(), std::span(hits),
                                       *this) ||
        IsFloorHit(hits))
        OnInputBegin();
}

bool UnitViewBase::IsFloorHit(std::span<const Engine::RaycastHit> hits) const {
    // The floor that holds the unit is its touch target too, whatever the unit's animation
    // has it doing (gliding home, standing aside in a fight, still settling).
    const Engine::Transform* floor = transform().parent();
    if (floor == nullptr || !floor->HasGameObject())
        return false;
    const Engine::GameObject* owner = &floor->gameObject();
    for (const Engine::RaycastHit& hit : hits) {
        if (hit.collider != nullptr && hit.collider->HasGameObject() &&
            &hit.collider->gameObject() == owner)
            return true;
    }
    return false;
}

void UnitViewBase::OnInputBegin() {
    _ctx.onInputBegin->Notify(_ctx.unitInfo);
    Orbant::Framework::DebugLog::Log("onInputBegin on Unit");
    CalculatePointerOffset();
}

void UnitViewBase::CalculatePointerOffset() {
    const Engine::Camera& camera = Engine::Camera::main();
    const Engine::Vector2 pointer = Engine::Input::mousePressPosition();
    screenPoint = camera.WorldToScreenPoint(transform().position());
    offset =
        transform().position() - camera.ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
}

void UnitViewBase::FollowPointer() {
    if (!_lifted)
        SetLifted(true);
    const Engine::Vector2 pointer = Engine::Input::mousePosition();
    transform().SetPosition(
        Engine::Camera::main().ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z}) + offset +
        Engine::Vector3{0, kLiftHeight, 0});
}

void UnitViewBase::PlaceUnit(Engine::Transform* towerBlockTransform) {
    if (towerBlockTransform != nullptr)
        transform().SetParent(towerBlockTransform, true);
    if (_lifted) {
        SetLifted(false);
        // Still in the block it was picked up from: the drop did nothing, and the unit glides
        // back with a shake. A unit the rules moved stands in its new place at once.
        if (transform().parent() == _pickedUpFrom)
            _settle.Start(transform().localPosition(), UnitSettleMotion::Shake::Yes);
    }
    transform().SetLocalPosition(_settle.Step(Engine::Time::deltaTime(), _standOffset));
}

void UnitViewBase::SetLifted(bool lifted) {
    _lifted = lifted;
    if (lifted) {
        _pickedUpFrom = transform().parent();
        // Picked up again on the way home: the old glide is over, the drag takes the unit.
        _settle.Stop();
    }
    transform().SetLocalScale(lifted ? _restScale * kLiftScale : _restScale);
    if (_drawLayer)
        _drawLayer->SetLayer(_drawLayer->layer + (lifted ? kLiftLayer : -kLiftLayer));
    if (liftShadow) {
        liftShadow->SetActive(lifted);
        // The shadow stays on the floor under the pointer while the unit is lifted above it.
        liftShadow->transform().SetLocalPosition(
            lifted ? _shadowRest - Engine::Vector3{0, kLiftHeight / kLiftScale, 0} : _shadowRest);
    }
}

bool UnitViewBase::IsDropTarget() const {
    if (!_ctx.hoveredBlock || !_ctx.unitsByTowerBlocks || _lifted)
        return false;
    const GameData::TowerBlockInfo* block = _ctx.hoveredBlock->Value();
    const GameData::UnitInfo* standing = nullptr;
    return block != nullptr && _ctx.unitsByTowerBlocks->TryGetValue(block, standing) &&
           standing == _ctx.unitInfo;
}

void UnitViewBase::PlaceBadges() {
    if (!badges)
        return;
    {
        // Grown with the camera's distance, so the digits stay readable on tall levels.
        const Engine::Camera& camera = Engine::Camera::main();
        const Engine::Vector3 at = badges->position();
        const float pixelsPerUnit =
            std::abs(camera.WorldToScreenPoint(at).y -
                     camera.WorldToScreenPoint(at + Engine::Vector3{0, 1, 0}).y);
        const float scale = BadgeSize::ScaleFor(pixelsPerUnit * transform().lossyScale().y);
        if (badges->localScale().x != scale)
            badges->SetLocalScale({scale, scale, scale});
    }
    if (!IsDropTarget()) {
        badges->SetLocalPosition(_badgesRest + _badgesHeld);
        return;
    }
    const Engine::Camera& camera = Engine::Camera::main();
    const Engine::Vector3 at = transform().position();
    const Engine::Vector2 pointer = Engine::Input::mousePosition();
    const float depth = camera.WorldToScreenPoint(at).z;
    const float pointerX = camera.ScreenToWorldPoint({pointer.x, pointer.y, depth}).x;
    const float side = pointerX >= at.x ? -1.0f : 1.0f;
    badges->SetLocalPosition(_badgesRest + Engine::Vector3{side * kBadgeAside, 0, 0});
}

void UnitViewBase::OnUnitsFight(const GameData::UnitInfo* winnerInfo,
                                const GameData::UnitInfo* looserInfo, int gainedHealth) {
    (void)gainedHealth;
    if (winnerInfo == _ctx.unitInfo || looserInfo == _ctx.unitInfo) {
        // Both fighters share the contested block until the loser is removed: they stand
        // apart, the player's unit on the left, so that neither hides the other's number.
        const bool player = _ctx.unitInfo->unitSide == GameData::UnitSide::PLAYER;
        _standOffset = {player ? -kFightStandOff : kFightStandOff, 0, 0};
        // At once, not with the next frame's seating: the frame of the drop shows them apart.
        transform().SetLocalPosition(_standOffset);
        // The timer belongs to this fight: a unit that fights again before it fires stands
        // aside for the new fight, and only the new fight's timer brings it back.
        if (_standApartTimer)
            _standApartTimer->Dispose();
        StartApproach();
        _standApartTimer = Engine::Timer(kDeathEffectDelay, [this] {
            _standApartTimer = nullptr;
            // The clash: timers run before tweens, so the approach must not step again.
            if (_approach) {
                _approach->Dispose();
                _approach = nullptr;
            }
            _badgesHeld = Engine::Vector3::Zero();
            _standOffset = Engine::Vector3::Zero();
            _settle.Start(transform().localPosition(), UnitSettleMotion::Shake::No);
        });
        Engine::AddTo(_standApartTimer, *this);
    }
    if (winnerInfo == _ctx.unitInfo) {
        PlayFightWin();
    } else if (looserInfo == _ctx.unitInfo) {
        PlayFightLoose();
    }
}

void UnitViewBase::StartApproach() {
    if (_approach) {
        _approach->Dispose();
        _approach = nullptr;
    }
    _badgesHeld = Engine::Vector3::Zero();
    // With reduced motion they stand apart until the loser goes.
    if (Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting))
        return;
    // From the drop they close in, faster and faster, and meet just before the loser bursts:
    // its hit flash is where the two blades cross.
    const Engine::Vector3 apart = _standOffset;
    _approach = Engine::TweenProgress(transform(), kApproachSeconds, Engine::Ease::InQuad,
                                      [this, apart](float t) {
                                          _standOffset = apart * (1 - (1 - kMeetingGap) * t);
                                          const float scale = _restScale.x != 0 ? _restScale.x : 1;
                                          _badgesHeld = (apart - _standOffset) * (1 / scale);
                                      });
    Engine::AddTo(_approach, *this);
}

void UnitViewBase::PlayFightWin() {
    if (animator.IsAlive())
        animator->SetTrigger(kAttackTrigger);
    // The number the winner showed before the fight; it counts up once the loser is gone.
    if (auto health = GetComponent<UnitHealthInfoView>())
        health->CountUpFrom(_health);
}

void UnitViewBase::PlayFightLoose() {
    if (deadVFX == nullptr)
        return;
    Engine::AddTo(Engine::Timer(kDeathEffectDelay, [this] { SpawnEffect(*deadVFX); }), *this);
}

void UnitViewBase::OnMerge(const GameData::UnitInfo* unitInfo) {
    if (unitInfo != _ctx.unitInfo)
        return;
    if (mergeVFX != nullptr)
        SpawnEffect(*mergeVFX);
    // The unit that took the other in swells for a moment and settles back to its size.
    if (Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting))
        return;
    const Engine::Vector3 rest = _restScale;
    Engine::AddTo(Engine::TweenProgress(transform(), kMergePopSeconds, Engine::Ease::Linear,
                                        [this, rest](float t) {
                                            if (!_lifted)
                                                transform().SetLocalScale(
                                                    rest * (1 + kMergePop * std::sin(kPi * t)));
                                        }),
                  *this);
}

void UnitViewBase::SpawnEffect(const Engine::Template& effect) {
    const Engine::Vector3 at =
        vfxSpawnTransform.IsAlive() ? vfxSpawnTransform->position() : transform().position();
    Engine::GameObject& instance = Engine::Instantiate(effect, at, Engine::Quaternion::Identity());
    Engine::Destroy(Engine::Ref<Engine::GameObject>(instance.shared_from_this()), kEffectLifetime);
}

}  // namespace Game
