#pragma once

#include <memory>
#include <vector>

#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/Disposable.h"

namespace Engine {
class TextShape;
}

namespace Game {

// Shows a unit's current health: the number on every label, on the round badge below 50 and
// on the shield badge from 50.
class UnitHealthInfoView final : public Engine::Component {
public:
    // Health from which the shield badge replaces the round one.
    static constexpr int kShieldBadgeHealth = 50;

    // The level's health map and the unit whose entry is shown.
    struct Ctx {
        std::shared_ptr<const GameData::IReadOnlyUnitsCurrentHealth> unitsCurrentHealth;
        const GameData::UnitInfo* unitInfo = nullptr;
    };

    // Shows the unit's current entry and follows its later changes.
    void SetCtx(Ctx ctx);

    // Reads "soldierHealth", "giantHealth" and "healthTexts".
    void Deserialize(Engine::FieldReader& fields) override;

    // The look of a won fight: the labels keep `shownHealth` while the loser still stands
    // (kCountUpDelay) and then count up to the unit's health, landing on it exactly. The
    // health itself changed at once; the next change of it ends the count at its value.
    void CountUpFrom(int shownHealth);

    static constexpr float kCountUpDelay = 0.2F;
    static constexpr float kCountUpSeconds = 0.35F;

private:
    void UpdateHealthText(int newHealth);
    void ShowNumber(int shown);

    Engine::Ref<Engine::GameObject> soldierHealth;
    Engine::Ref<Engine::GameObject> giantHealth;
    std::vector<Engine::Ref<Engine::TextShape>> healthTexts;
    Ctx _ctx;
    int _health = 0;
    Orbant::Framework::DisposablePtr _countUp;
};

}  // namespace Game
