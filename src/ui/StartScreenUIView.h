#pragma once

#include <memory>

#include "data/Enums.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "ui/ScreenExit.h"

namespace Game::UI::StartScreenUI {

// The start screen's component: visible only in START; its button asks the game to start.
class StartScreenUIView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStartCalled;
    };

    // Stores the context, wires the button and follows the game state.
    void SetCtx(Ctx ctx);

    // Reads the "viewRoot" and "playButton" references.
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the screen is switched on, for tools and checks.
    [[nodiscard]] bool IsShown() const { return viewRoot.IsAlive() && viewRoot->activeSelf(); }

private:
    void OnGameStateChanged(GameData::GameState state);

    Engine::Ref<Engine::GameObject> viewRoot;
    Engine::Ref<Engine::Button> playButton;
    Ctx _ctx;
    ScreenExit _exit;
};

}  // namespace Game::UI::StartScreenUI
