#pragma once

#include <memory>

#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"

namespace Game {

class UnitHealthInfoView;

// Binds a unit's health display to the unit's entry in the level's health map. It owns
// nothing: the display's subscriptions end with the unit's scene object.
class UnitHealthInfoEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The health map, the unit and the display component on the unit's root object.
    struct Ctx {
        std::shared_ptr<const GameData::IReadOnlyUnitsCurrentHealth> unitsCurrentHealth;
        const GameData::UnitInfo* unitInfo = nullptr;
        Engine::Ref<UnitHealthInfoView> view;
    };

    // Binds the display at once.
    explicit UnitHealthInfoEntity(Ctx ctx);

private:
    void InitView();

    Ctx _ctx;
};

}  // namespace Game
