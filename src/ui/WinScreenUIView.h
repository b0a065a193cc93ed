#pragma once

#include <memory>
#include <vector>

#include "data/Enums.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "ui/ScreenExit.h"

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
        // The moves the level was won in and its par (0 for none): three stars at par, two
        // within par + 2, one beyond, none without a par. Either may be left empty.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> movesMade;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelPar;
    };

    // Stores the context, wires the button and follows the game state.
    void SetCtx(Ctx ctx);

    // Reads the "playButton" and "viewRoot" references, and the optional "stars" (shown only
    // for a level with a par), "litStars" (one lit look per star, left to right) and
    // "movesText" (the moves against par).
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the screen is switched on, for tools and checks.
    [[nodiscard]] bool IsShown() const { return viewRoot.IsAlive() && viewRoot->activeSelf(); }
    // The stars lit on the screen now (0 while they are hidden).
    [[nodiscard]] int StarsShown() const;

private:
    void OnGameStateChanged(GameData::GameState state);
    // Waits one rendered frame, then shows the screen; nothing cancels it but the view's end.
    void EnableScreenWithDelay();
    // Lights the stars the level was won with.
    void ShowStars();
    // Fades the screen in and pops its lit stars in one after another, each with its note;
    // with reduced motion the screen only fades and the stars are there at once.
    void PlayEntrance(Engine::GameObject& root);

    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::GameObject> viewRoot;
    Engine::Ref<Engine::GameObject> stars;
    std::vector<Engine::Ref<Engine::Transform>> litStars;
    Engine::Ref<Engine::TextShape> movesText;
    Ctx _ctx;
    Orbant::Framework::DisposablePtr _entrance;
    ScreenExit _exit;
    // Each lit star's own scale, which its pop ends on.
    std::vector<Engine::Vector3> _starScales;
};

}  // namespace Game::UI::WinScreenUI
