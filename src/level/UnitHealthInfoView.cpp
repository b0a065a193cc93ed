#include "level/UnitHealthInfoView.h"

#include <string>
#include <utility>

#include "engine/content/Template.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/Scheduler.h"

namespace Game {

void UnitHealthInfoView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("soldierHealth", soldierHealth);
    fields.ObjectRef("giantHealth", giantHealth);
    fields.ComponentRefs("healthTexts", healthTexts);
}

void UnitHealthInfoView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    const auto& health = *_ctx.unitsCurrentHealth;
    UpdateHealthText(health[_ctx.unitInfo]);
    Engine::AddTo(health.ObserveAdd(_ctx.unitInfo).Subscribe([this](const auto& added) {
        UpdateHealthText(added.Value);
    }),
                  *this);
    Engine::AddTo(health.ObserveReplace(_ctx.unitInfo).Subscribe([this](const auto& replaced) {
        UpdateHealthText(replaced.NewValue);
    }),
                  *this);
}

void UnitHealthInfoView::UpdateHealthText(int newHealth) {
    if (soldierHealth.IsAlive())
        soldierHealth->SetActive(newHealth < kShieldBadgeHealth);
    if (giantHealth.IsAlive())
        giantHealth->SetActive(newHealth >= kShieldBadgeHealth);
    const std::string text = std::to_string(newHealth);
    for (const auto& label : healthTexts) {
        if (label.IsAlive())
            label->text = text;
    }
}

}  // namespace Game
