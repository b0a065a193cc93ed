#include "towers/TowerBlockView.h"

#include <array>
#include <span>

#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Physics.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Tween.h"

namespace Game {

namespace {

// How long the dust cloud of a destroyed floor stays, in seconds of game time.
constexpr float kPoofLifetime = 1.0F;
// Duration of the slide down by one floor, in seconds of game time.
constexpr float kPutDownDuration = 0.3F;

}  // namespace

void TowerBlockViewBase::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("viewRoot", viewRoot);
    poofVFX = fields.TemplateRef("poofVFX");
}

void TowerBlockViewBase::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    SetStartingPosition();
    if (viewRoot.IsAlive()) {
        _lookRest = {.position = viewRoot->transform().localPosition(),
                     .scale = viewRoot->transform().localScale(),
                     .height = _ctx.towerSettings ? _ctx.towerSettings->FloorsGap() : 1};
    }
    Engine::AddTo(_ctx.onUnitLocatedInThisBlock->SubscribeWithSkip(
                      [this](const GameData::UnitInfo* unit) { GrabUnitTransform(unit); }),
                  *this);
    Engine::AddTo(_ctx.destroyThisBlock->Subscribe([this] { Destroy(); }), *this);
    Engine::AddTo(_ctx.putDownThisBlock->Subscribe([this] { PutDown(); }), *this);
    if (_ctx.blockInfo->initialUnitInfo)
        GrabUnitTransform(_ctx.blockInfo->initialUnitInfo.get());
    Engine::AddTo(Engine::EveryUpdate([this] { EveryUpdate(); }), *this);
}

void TowerBlockViewBase::SetStartingPosition() {
    transform().SetLocalPosition(_ctx.startingLocalPosition);
    _stackedY = transform().position().y;
}

void TowerBlockViewBase::EveryUpdate() {
    if (!Engine::Input::GetMouseButtonUp(0))
        return;
    // The hits are only looked at here, so they live here rather than in every block.
    std::array<Engine::RaycastHit, 5> hits{};
    if (Engine::Physics::PointerRayHits(std::span(hits), *this))
        _ctx.onInputEndTowerBlock->Notify(_ctx.blockInfo);
}

void TowerBlockViewBase::GrabUnitTransform(const GameData::UnitInfo* unit) {
    const auto found = _ctx.unitsTransforms->find(unit);
    if (found == _ctx.unitsTransforms->end() || !found->second.IsAlive())
        return;
    Engine::Transform& unitTransform = *found->second;
    unitTransform.SetParent(&transform(), true);
    unitTransform.SetLocalPosition(Engine::Vector3::Zero());
    unitTransform.SetLocalRotation(Engine::Quaternion::Identity());
}

void TowerBlockViewBase::Destroy() {
    if (poofVFX != nullptr) {
        Engine::GameObject& poof =
            Engine::Instantiate(*poofVFX, transform().position(), Engine::Quaternion::Identity());
        Engine::Destroy(Engine::Ref<Engine::GameObject>(poof.shared_from_this()), kPoofLifetime);
    }
    if (_lookMotion) {
        _lookMotion->Dispose();
        _lookMotion = nullptr;
    }
    if (viewRoot.IsAlive()) {
        FloorMotion::DropOut(*viewRoot, _lookRest);
        viewRoot->SetActive(false);
    }
    if (auto collider = GetComponent<Engine::BoxCollider>(); collider.IsAlive()) {
        collider->SetEnabled(false);
    }
    _destroyed = true;
}

void TowerBlockViewBase::PutDown() {
    // Each slide ends one floor below where the previous one ends, not below where the block
    // happens to be: a slide started while another is still running would otherwise leave the
    // floor hanging between two places.
    _stackedY -= _ctx.towerSettings->FloorsGap();
    Engine::AddTo(
        Engine::TweenMoveY(transform(), _stackedY, kPutDownDuration, Engine::Ease::InQuad), *this);
    // The look squashes as the floor lands; a slide started over another settles after it.
    if (_lookMotion)
        _lookMotion->Dispose();
    _lookMotion = viewRoot.IsAlive()
                      ? FloorMotion::SettleAfterSlide(*viewRoot, _lookRest, kPutDownDuration)
                      : nullptr;
}

void TowerBlockViewBase::GrowIn() {
    if (!viewRoot.IsAlive())
        return;
    if (_lookMotion)
        _lookMotion->Dispose();
    _lookMotion = FloorMotion::GrowIn(*viewRoot, _lookRest);
}

Engine::Vector3 TowerBlockViewBase::ColliderCenter() const {
    if (auto collider = GetComponent<Engine::BoxCollider>(); collider.IsAlive()) {
        return collider->WorldCenter();
    }
    return transform().position();
}

}  // namespace Game
