/*
 * Keeps a unit's labels and badges in step with its entry in the health map, and can replay a gain
 * as a short count. Map changes go through UpdateHealthText, which records the true health and
 * ends a running count; CountUpFrom then animates only the number shown.
 */
#include "level/UnitHealthInfoView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/Template.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"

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
    _health = newHealth;
    // A count left running would write its old numbers over the new health on its next step.
    if (_countUp) {
        _countUp->Dispose();
        _countUp = nullptr;
    }
    // The two tests are complementary, so one badge shows at a time: 49 gives soldierHealth, 50
    // gives giantHealth.
    if (soldierHealth.IsAlive())
        soldierHealth->SetActive(newHealth < kShieldBadgeHealth);
    if (giantHealth.IsAlive())
        giantHealth->SetActive(newHealth >= kShieldBadgeHealth);
    ShowNumber(newHealth);
}

void UnitHealthInfoView::ShowNumber(int shown) {
    const std::string text = std::to_string(shown);
    for (const auto& label : healthTexts) {
        if (label.IsAlive())
            label->SetText(text);
    }
}

void UnitHealthInfoView::CountUpFrom(int shownHealth) {
    // The target is the health last recorded, so the map must change before this call; otherwise
    // the count would aim at the old value.
    const int target = _health;
    if (shownHealth == target ||
        Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting))
        return;
    ShowNumber(shownHealth);
    constexpr float kTotal = kCountUpDelay + kCountUpSeconds;
    const auto from = static_cast<double>(shownHealth);
    const auto span = static_cast<double>(target) - from;
    _countUp = Engine::TweenProgress(
        transform(), kTotal, Engine::Ease::Linear, [this, from, span, target](float progress) {
            // One tween covers delay and count, so t is negative during the first 0.2 of 0.55
            // seconds and the clamp below holds the starting number. From 10 to 30, at 0.375
            // seconds t is 0.5, eased to 0.75, which shows 25.
            const float t = (progress * kTotal - kCountUpDelay) / kCountUpSeconds;
            // The cast below drops fractions, so the last step writes the target itself.
            if (progress >= 1) {
                ShowNumber(target);
                return;
            }
            const double eased = Engine::Evaluate(Engine::Ease::OutQuad, std::max(t, 0.0F));
            ShowNumber(static_cast<int>(from + span * eased));
        });
    Engine::AddTo(_countUp, *this);
}

}  // namespace Game
