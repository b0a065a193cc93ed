/*
 * Shows what dropping the held unit on the floor under the pointer would do. SetCtx starts a
 * per-frame update that finds the floor by raycast, publishes its block through hoveredBlock, and
 * asks the rules for a preview of the drop. Show then moves the hint to that floor and turns on
 * one look; without a held unit or a floor, Hide turns them all off and clears hoveredBlock.
 */
#include "level/DropHintView.h"

#include <span>
#include <utility>

#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Input.h"
#include "engine/objects/Scheduler.h"
#include "rules/Drop.h"
#include "towers/TowerBlockView.h"

namespace Game {

namespace {

// The looks, by the field names of the template.
constexpr std::array<const char*, 4> kLookFields = {"nothing", "moveOrMerge", "fight",
                                                    "losingFight"};

// A move and a merge share a look.
std::size_t LookOf(rules::Outcome outcome) {
    switch (outcome) {
        case rules::Outcome::Move:
        case rules::Outcome::Merge:
            return 1;
        case rules::Outcome::FightWon:
            return 2;
        case rules::Outcome::FightLost:
            return 3;
        case rules::Outcome::Nothing:
            break;
    }
    // Index 0 is "nothing"; these indices must follow the order of kLookFields, which Deserialize
    // uses to fill looks.
    return 0;
}

// The hint stands just in front of the floor's face, behind the unit in it.
constexpr float kInFrontOfFloor = -0.02f;

}  // namespace

void DropHintView::Deserialize(Engine::FieldReader& fields) {
    for (size_t i = 0; i < kLookFields.size(); ++i)
        fields.ObjectRef(kLookFields[i], looks[i]);
}

void DropHintView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    // Needs _ctx already stored, because Hide writes to hoveredBlock.
    Hide();
    Engine::AddTo(Engine::EveryUpdate([this] { EveryUpdate(); }), *this);
}

void DropHintView::EveryUpdate() {
    const GameData::UnitInfo* dragged = _ctx.draggedUnit->Value();
    // Both a dragged unit and a pressed button are required, so no ray is cast otherwise.
    const auto* floor = dragged != nullptr && Engine::Input::GetMouseButton(0)
                            ? dynamic_cast<const TowerBlockViewBase*>(FloorUnderPointer())
                            : nullptr;
    if (floor == nullptr) {
        Hide();
        return;
    }
    const GameData::TowerBlockInfo* block = floor->blockInfo();
    _ctx.hoveredBlock->SetValue(block);
    const auto from = _ctx.level->BlockOf(dragged);
    const auto to = _ctx.level->RefOf(block);
    // If either block is not found in the level, the floor stays named in hoveredBlock and gets
    // the "nothing" look.
    const rules::Outcome outcome = from && to
                                       ? rules::Drop::Preview(*_ctx.level, *from, *to).outcome
                                       : rules::Outcome::Nothing;
    Show(outcome, floor->ColliderCenter());
}

const Engine::Component* DropHintView::FloorUnderPointer() {
    const Engine::Ray ray = Engine::Camera::main().ScreenPointToRay(Engine::Input::mousePosition());
    const int count = Engine::Physics::RaycastNonAlloc(ray, std::span(hits));
    for (int i = 0; i < count; ++i) {
        const Engine::BoxCollider* collider = hits[static_cast<size_t>(i)].collider;
        // Hits without a usable collider are passed over, as are objects that carry no floor view.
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

void DropHintView::Show(rules::Outcome outcome, Engine::Vector3 at) {
    _shown = true;
    _outcome = outcome;
    transform().SetPosition({at.x, at.y, at.z + kInFrontOfFloor});
    for (size_t i = 0; i < looks.size(); ++i) {
        // A merge gives index 1, so only looks[1] is on.
        if (looks[i])
            looks[i]->SetActive(i == LookOf(outcome));
    }
}

}  // namespace Game
