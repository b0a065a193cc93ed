#pragma once

#include <memory>

#include "data/Enums.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "ui/PlayHelpChannels.h"
#include "ui/ScreenExit.h"

namespace Game::UI {

// The level-information bar's component: the skip-level button and the play-help buttons
// (retry, hint) of the top band, shown only in play, and the panel that says the level can no
// longer be won.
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
        // A skip's video was there but could not be played: the bar says so for a moment. May
        // be left empty.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onVideoFailed;
        // The retry and hint buttons and the stuck panel; without it they stay hidden.
        std::shared_ptr<const PlayHelpChannels> playHelp;
        // Each hint is paid for with a rewarded video: the hint button wears the video mark.
        bool hintCostsVideo = false;
    };

    // How long the no-video notice stays, in seconds of game time.
    static constexpr float kNoticeSeconds = 2.0f;

    // Stores the context, follows the button's clicks and the game state.
    void SetCtx(Ctx ctx);

    // Reads the "skipLevelButton" reference and the optional "noVideoNotice" and
    // "videoFailedNotice" objects, "retryButton", "hintButton" with its "hintVideoMark",
    // "stuckPanel" and the panel's "stuckRetryButton".
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the skip-level button is switched on, for tools and checks.
    [[nodiscard]] bool IsSkipButtonShown() const {
        return skipLevelButton.IsAlive() && skipLevelButton->gameObject().activeSelf();
    }
    // Whether the no-video notice is showing.
    [[nodiscard]] bool IsNoVideoNoticeShown() const {
        return noVideoNotice.IsAlive() && noVideoNotice->activeSelf();
    }
    // Whether the video-failed notice is showing.
    [[nodiscard]] bool IsVideoFailedNoticeShown() const {
        return videoFailedNotice.IsAlive() && videoFailedNotice->activeSelf();
    }
    // Whether the hint button shows that its hint costs a video.
    [[nodiscard]] bool IsHintVideoMarkShown() const {
        return hintVideoMark.IsAlive() && hintVideoMark->activeSelf();
    }
    // Whether the "No way to win from here" panel is showing.
    [[nodiscard]] bool IsStuckPanelShown() const {
        return stuckPanel.IsAlive() && stuckPanel->activeSelf();
    }

private:
    void OnGameStateChanged(GameData::GameState state);
    // Shows one notice for a while, hiding the other.
    void ShowNotice(const Engine::Ref<Engine::GameObject>& notice);
    // Shows the play-help buttons and the stuck panel as the state and the level say.
    void ShowPlayHelp();

    Engine::Ref<Engine::Button> skipLevelButton;
    Engine::Ref<Engine::GameObject> noVideoNotice;
    Engine::Ref<Engine::GameObject> videoFailedNotice;
    Engine::Ref<Engine::Button> retryButton;
    Engine::Ref<Engine::Button> hintButton;
    Engine::Ref<Engine::GameObject> hintVideoMark;
    Engine::Ref<Engine::GameObject> stuckPanel;
    Engine::Ref<Engine::Button> stuckRetryButton;
    // The notice's pending hide; a new notice starts the wait again.
    Orbant::Framework::DisposablePtr _noticeTimer;
    // The stuck panel fades in where it stands and leaves through its copy.
    Orbant::Framework::DisposablePtr _stuckFade;
    ScreenExit _stuckExit;
    Ctx _ctx;
};

}  // namespace Game::UI
