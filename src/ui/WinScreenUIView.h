#pragma once

#include <memory>

#include "data/Enums.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace Game::UI::WinScreenUI {

// The win screen's component: shown one frame after the state becomes WIN; its button asks
// for the next level.
class WinScreenUIView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onContinueCalled;
    };

    // Stores the context, wires the button and follows the game state.
    void SetCtx(Ctx ctx);

    // Reads the "playButton" and "viewRoot" references.
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the screen is switched on, for tools and checks.
    [[nodiscard]] bool IsShown() const { return viewRoot.IsAlive() && viewRoot->activeSelf(); }

private:
    void OnGameStateChanged(GameData::GameState state);
    // Waits one rendered frame, then shows the screen; nothing cancels it but the view's end.
    void EnableScreenWithDelay();

    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::GameObject> viewRoot;
    Ctx _ctx;
};

}  // namespace Game::UI::WinScreenUI
