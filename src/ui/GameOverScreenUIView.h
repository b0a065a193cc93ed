#pragma once

#include <memory>

#include "data/Enums.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/Disposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "ui/ScreenExit.h"

namespace Game::UI {

// The game-over screen's component: shown half a second of game time after the state becomes
// GAMEOVER; its button asks to play the level again.
class GameOverScreenUIView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onRestartCalled;
    };

    // Seconds of game time between the loss and the screen; the wait pauses at time scale 0.
    static constexpr float kShowDelaySeconds = 0.5f;

    // Stores the context, wires the button and follows the game state.
    void SetCtx(Ctx ctx);

    // Reads the "playButton" and "viewRoot" references.
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the screen is switched on, for tools and checks.
    [[nodiscard]] bool IsShown() const { return viewRoot.IsAlive() && viewRoot->activeSelf(); }

private:
    void OnGameStateChanged(GameData::GameState state);
    // The timer's single notification.
    void ShowScreen();

    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::GameObject> viewRoot;
    Ctx _ctx;
    Orbant::Framework::DisposablePtr _fade;
    ScreenExit _exit;
    static constexpr float kFadeSeconds = 0.3F;
};

}  // namespace Game::UI
