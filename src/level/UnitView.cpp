#include "level/UnitView.h"

#include <span>
#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scheduler.h"
#include "engine/Template.h"
#include "framework/DebugLog.h"

namespace Game {

namespace {

// The trigger of the winner's lunge on every unit's animator.
const std::string kAttackTrigger = "Attack";
// Delay between a lost fight and the death puff, in seconds of game time; the rules remove the
// loser right after it.
constexpr float kDeathEffectDelay = 0.2F;
// How long a spawned effect stays, in seconds of game time.
constexpr float kEffectLifetime = 2.0F;

}  // namespace

void UnitViewBase::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("animator", animator);
    fields.TransformRef("vfxSpawnTransform", vfxSpawnTransform);
    deadVFX = fields.TemplateRef("deadVFX");
    mergeVFX = fields.TemplateRef("mergeVFX");
}

void UnitViewBase::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    _transform = Engine::Ref<Engine::Transform>(
        std::static_pointer_cast<Engine::Transform>(transform().shared_from_this()));
    Engine::AddTo(Engine::EveryUpdate([this] {
                      if (_ctx.followPointer->Value())
                          FollowPointer();
                  }),
                  *this);
    Engine::AddTo(Engine::EveryUpdate([this] {
                      if (!_ctx.followPointer->Value())
                          PlaceUnit(nullptr);
                  }),
                  *this);
    Engine::AddTo(_ctx.onFight->SubscribeWithSkip(
                      [this](const GameData::UnitInfo* winner, const GameData::UnitInfo* looser,
                             int gained) { OnUnitsFight(winner, looser, gained); }),
                  *this);
    Engine::AddTo(
        _ctx.onMerge->Subscribe([this](const GameData::UnitInfo* unit, int) { OnMerge(unit); }),
        *this);
    Engine::AddTo(Engine::EveryUpdate([this] { EveryUpdate(); }), *this);
}

void UnitViewBase::EveryUpdate() {
    if (!Engine::Input::GetMouseButtonDown(0))
        return;
    if (Engine::Physics::PointerRayHits(std::span(hits), *this))
        OnInputBegin();
}

void UnitViewBase::OnInputBegin() {
    _ctx.onInputBegin->Notify(_ctx.unitInfo);
    Orbant::Framework::DebugLog::Log("onInputBegin on Unit");
    CalculatePointerOffset();
}

void UnitViewBase::CalculatePointerOffset() {
    const Engine::Camera& camera = Engine::Camera::main();
    const Engine::Vector2 pointer = Engine::Input::mousePosition();
    screenPoint = camera.WorldToScreenPoint(transform().position());
    offset =
        transform().position() - camera.ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
}

void UnitViewBase::FollowPointer() {
    const Engine::Vector2 pointer = Engine::Input::mousePosition();
    transform().SetPosition(
        Engine::Camera::main().ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z}) + offset);
}

void UnitViewBase::PlaceUnit(Engine::Transform* towerBlockTransform) {
    if (towerBlockTransform != nullptr)
        transform().SetParent(towerBlockTransform, true);
    transform().SetLocalPosition(Engine::Vector3::Zero());
}

void UnitViewBase::OnUnitsFight(const GameData::UnitInfo* winnerInfo,
                                const GameData::UnitInfo* looserInfo, int gainedHealth) {
    (void)gainedHealth;
    if (winnerInfo == _ctx.unitInfo) {
        PlayFightWin();
    } else if (looserInfo == _ctx.unitInfo) {
        PlayFightLoose();
    }
}

void UnitViewBase::PlayFightWin() {
    if (animator.IsAlive())
        animator->SetTrigger(kAttackTrigger);
}

void UnitViewBase::PlayFightLoose() {
    if (deadVFX == nullptr)
        return;
    Engine::AddTo(Engine::Timer(kDeathEffectDelay, [this] { SpawnEffect(*deadVFX); }), *this);
}

void UnitViewBase::OnMerge(const GameData::UnitInfo* unitInfo) {
    if (unitInfo != _ctx.unitInfo || mergeVFX == nullptr)
        return;
    SpawnEffect(*mergeVFX);
}

void UnitViewBase::SpawnEffect(const Engine::Template& effect) {
    const Engine::Vector3 at =
        vfxSpawnTransform.IsAlive() ? vfxSpawnTransform->position() : transform().position();
    Engine::GameObject& instance = Engine::Instantiate(effect, at, Engine::Quaternion::Identity());
    Engine::Destroy(Engine::Ref<Engine::GameObject>(instance.shared_from_this()), kEffectLifetime);
}

}  // namespace Game
