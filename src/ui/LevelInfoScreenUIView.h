#pragma once

#include <memory>

#include "data/Enums.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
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
        // A skip found no video to play: the bar shows its notice for a moment. May be left
        // empty.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onNoVideoAvailable;
    };

    // How long the no-video notice stays, in seconds of game time.
    static constexpr float kNoticeSeconds = 2.0f;

    // Stores the context, follows the button's clicks and the game state.
    void SetCtx(Ctx ctx);

    // Reads the "skipLevelButton" reference and the optional "noVideoNotice" object.
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the skip-level button is switched on, for tools and checks.
    [[nodiscard]] bool IsSkipButtonShown() const {
        return skipLevelButton.IsAlive() && skipLevelButton->gameObject().activeSelf();
    }
    // Whether the no-video notice is showing.
    [[nodiscard]] bool IsNoVideoNoticeShown() const {
        return noVideoNotice.IsAlive() && noVideoNotice->activeSelf();
    }

private:
    void OnGameStateChanged(GameData::GameState state);
    void ShowNoVideoNotice();

    Engine::Ref<Engine::Button> skipLevelButton;
    Engine::Ref<Engine::GameObject> noVideoNotice;
    // The notice's pending hide; a new notice starts the wait again.
    Orbant::Framework::DisposablePtr _noticeTimer;
    Ctx _ctx;
};

}  // namespace Game::UI
