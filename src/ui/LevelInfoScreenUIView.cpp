/*
 * Turns the game state and the play-help channels into what the bar shows, and button clicks into
 * trigger notifications. Changes of state, of `levelStuck` and of `unitHeld` all end in
 * ShowPlayHelp, which works everything out afresh from the current values, so their order does not
 * matter. The two video notices run apart from this, on a timer of their own. Deserialize must run
 * before SetCtx, which uses the references it read.
 */
#include "ui/LevelInfoScreenUIView.h"

#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "ui/ShapeFade.h"

namespace Game::UI {

namespace {

// How long the stuck panel takes to fade in, in seconds.
constexpr float kStuckFadeSeconds = 0.25F;

}  // namespace

void LevelInfoScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("skipLevelButton", skipLevelButton);
    fields.ObjectRef("noVideoNotice", noVideoNotice);
    fields.ObjectRef("videoFailedNotice", videoFailedNotice);
    fields.ComponentRef("retryButton", retryButton);
    fields.ComponentRef("hintButton", hintButton);
    fields.ObjectRef("hintVideoMark", hintVideoMark);
    fields.ObjectRef("stuckPanel", stuckPanel);
    fields.ComponentRef("stuckRetryButton", stuckRetryButton);
}

void LevelInfoScreenUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(
        skipLevelButton->onClick().Subscribe([this] { _ctx.onSkipLevelCalled->Notify(); }), *this);
    for (const auto& notice : {noVideoNotice, videoFailedNotice}) {
        if (notice)
            notice->SetActive(false);
    }
    // The player sees before pressing that this hint plays a video, as Skip level shows.
    if (hintVideoMark)
        hintVideoMark->SetActive(_ctx.hintCostsVideo);
    if (_ctx.playHelp) {
        // The band's and the panel's retry buttons send the same notification, so the listener
        // cannot tell which was pressed.
        for (const auto& button : {retryButton, stuckRetryButton}) {
            if (button) {
                Engine::AddTo(
                    button->onClick().Subscribe([this] { _ctx.playHelp->onRetryCalled->Notify(); }),
                    *this);
            }
        }
        if (hintButton) {
            Engine::AddTo(
                hintButton->onClick().Subscribe([this] { _ctx.playHelp->onHintCalled->Notify(); }),
                *this);
        }
        // The current value is skipped here and for `unitHeld`, as the game state subscription
        // below brings the first display up to date.
        Engine::AddTo(
            _ctx.playHelp->levelStuck->SubscribeWithSkip([this](const bool&) { ShowPlayHelp(); }),
            *this);
        Engine::AddTo(
            _ctx.playHelp->unitHeld->SubscribeWithSkip([this](const bool&) { ShowPlayHelp(); }),
            *this);
    }
    Engine::AddTo(_ctx.gameState->Subscribe(
                      [this](const GameData::GameState& state) { OnGameStateChanged(state); }),
                  *this);
    if (_ctx.onNoVideoAvailable) {
        Engine::AddTo(_ctx.onNoVideoAvailable->Subscribe([this] { ShowNotice(noVideoNotice); }),
                      *this);
    }
    if (_ctx.onVideoFailed) {
        Engine::AddTo(_ctx.onVideoFailed->Subscribe([this] { ShowNotice(videoFailedNotice); }),
                      *this);
    }
}

void LevelInfoScreenUIView::ShowNotice(const Engine::Ref<Engine::GameObject>& notice) {
    if (!notice)
        return;
    // The two notices share one place: the newer one is the one that holds.
    for (const auto& other : {noVideoNotice, videoFailedNotice}) {
        if (other)
            other->SetActive(false);
    }
    notice->SetActive(true);
    // The old wait has to end first: with notices at 0 s and 1.5 s, the first timer would
    // otherwise hide the second notice at 2 s instead of 3.5 s.
    if (_noticeTimer)
        _noticeTimer->Dispose();
    _noticeTimer = Engine::Timer(kNoticeSeconds, [this] {
        for (const auto& shown : {noVideoNotice, videoFailedNotice}) {
            if (shown)
                shown->SetActive(false);
        }
    });
    Engine::AddTo(_noticeTimer, *this);
}

void LevelInfoScreenUIView::OnGameStateChanged(GameData::GameState state) {
    // The button itself is toggled, not a separate root.
    skipLevelButton->gameObject().SetActive(state == GameData::GameState::ACTION);
    ShowPlayHelp();
}

void LevelInfoScreenUIView::ShowPlayHelp() {
    const bool inPlay = _ctx.gameState->Value() == GameData::GameState::ACTION;
    // `help` is true only when the channels exist, so the reads of `playHelp` guarded by it below
    // never touch an empty pointer.
    const bool help = inPlay && _ctx.playHelp;
    const bool stuck = help && _ctx.playHelp->levelStuck->Value();
    // One retry at a time: the panel's own while it shows, the band's otherwise.
    if (stuckPanel && stuck != stuckPanel->activeSelf()) {
        // A fade still running is stopped before the panel changes either way, so that it does not
        // go on working on a panel that is leaving. Calls that leave `stuck` unchanged do not get
        // here and let the fade run.
        if (_stuckFade) {
            _stuckFade->Dispose();
            _stuckFade = nullptr;
        }
        if (stuck) {
            stuckPanel->SetActive(true);
            _stuckExit.Shown();
            _stuckFade = FadeInShapes(*stuckPanel, kStuckFadeSeconds);
        } else {
            // Called while the panel is still active, before it is switched off, as its leaving is
            // shown through a copy.
            _stuckExit.Hiding(*stuckPanel);
            stuckPanel->SetActive(false);
        }
    }
    if (retryButton)
        retryButton->gameObject().SetActive(help && !stuck);
    // Being stuck does not hide the hint button; only leaving play, having no channels or holding
    // a unit does.
    if (hintButton)
        hintButton->gameObject().SetActive(help && !_ctx.playHelp->unitHeld->Value());
}

}  // namespace Game::UI
