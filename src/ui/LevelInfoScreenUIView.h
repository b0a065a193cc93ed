#pragma once

#include <memory>

#include "data/Enums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace Game::UI {

// The level-information bar's component: the skip-level button, shown only in play.
class LevelInfoScreenUIView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onSkipLevelCalled;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        // Carried along; the bar does not show the level number (the road map does).
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
    };

    // Stores the context, follows the button's clicks and the game state.
    void SetCtx(Ctx ctx);

    // Reads the "skipLevelButton" reference.
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the skip-level button is switched on, for tools and checks.
    [[nodiscard]] bool IsSkipButtonShown() const {
        return skipLevelButton.IsAlive() && skipLevelButton->gameObject().activeSelf();
    }

private:
    void OnGameStateChanged(GameData::GameState state);

    Engine::Ref<Engine::Button> skipLevelButton;
    Ctx _ctx;
};

}  // namespace Game::UI
