#include "level/DropHintView.h"

#include <span>
#include <utility>

#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Input.h"
#include "engine/objects/Scheduler.h"
#include "towers/TowerBlockView.h"

namespace Game {

namespace {

// The look for each outcome, in the order of DropOutcome.
constexpr std::array<const char*, 4> kLookFields = {"nothing", "moveOrMerge", "fight",
                                                    "losingFight"};

// The hint stands just in front of the floor's face, behind the unit in it.
constexpr float kInFrontOfFloor = -0.02f;

}  // namespace

void DropHintView::Deserialize(Engine::FieldReader& fields) {
    for (size_t i = 0; i < kLookFields.size(); ++i)
        fields.ObjectRef(kLookFields[i], looks[i]);
}

void DropHintView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Hide();
    Engine::AddTo(Engine::EveryUpdate([this] { EveryUpdate(); }), *this);
}

void DropHintView::EveryUpdate() {
    const GameData::UnitInfo* dragged = _ctx.draggedUnit->Value();
    const auto* floor = dragged != nullptr && Engine::Input::GetMouseButton(0)
                            ? dynamic_cast<const TowerBlockViewBase*>(FloorUnderPointer())
                            : nullptr;
    if (floor == nullptr) {
        Hide();
        return;
    }
    const GameData::TowerBlockInfo* block = floor->blockInfo();
    _ctx.hoveredBlock->SetValue(block);
    const GameData::UnitInfo* target = nullptr;
    (void)_ctx.unitsByTowerBlocks->TryGetValue(block, target);
    int draggedHealth = 0;
    int targetHealth = 0;
    (void)_ctx.unitsCurrentHealth->TryGetValue(dragged, draggedHealth);
    if (target != nullptr)
        (void)_ctx.unitsCurrentHealth->TryGetValue(target, targetHealth);
    Show(ClassifyDrop(*dragged, draggedHealth, target, targetHealth, target == dragged),
         floor->ColliderCenter());
}

const Engine::Component* DropHintView::FloorUnderPointer() {
    const Engine::Ray ray = Engine::Camera::main().ScreenPointToRay(Engine::Input::mousePosition());
    const int count = Engine::Physics::RaycastNonAlloc(ray, std::span(hits));
    for (int i = 0; i < count; ++i) {
        const Engine::BoxCollider* collider = hits[static_cast<size_t>(i)].collider;
        if (collider == nullptr || !collider->HasGameObject())
            continue;
        if (auto floor = collider->gameObject().GetComponent<TowerBlockViewBase>())
            return floor.Get();
    }
    return nullptr;
}

void DropHintView::Hide() {
    _shown = false;
    _ctx.hoveredBlock->SetValue(nullptr);
    for (const auto& look : looks) {
        if (look)
            look->SetActive(false);
    }
}

void DropHintView::Show(DropOutcome outcome, Engine::Vector3 at) {
    _shown = true;
    _outcome = outcome;
    transform().SetPosition({at.x, at.y, at.z + kInFrontOfFloor});
    for (size_t i = 0; i < looks.size(); ++i) {
        if (looks[i])
            looks[i]->SetActive(i == static_cast<size_t>(outcome));
    }
}

}  // namespace Game
