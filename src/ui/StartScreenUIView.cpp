/*
 * Switches the start screen's root on and off with the game state and passes a press of the play
 * button to the start trigger.
 */
#include "ui/StartScreenUIView.h"

#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"

namespace Game::UI::StartScreenUI {

void StartScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("viewRoot", viewRoot);
    fields.ComponentRef("playButton", playButton);
}

void StartScreenUIView::SetCtx(Ctx ctx) {
    // Kept as a member because the button's listener reads it at each press, after this call has
    // returned.
    _ctx = std::move(ctx);
    playButton->AddListener([this] { _ctx.onStartCalled->Notify(); });
    Engine::AddTo(_ctx.gameState->Subscribe(
                      [this](const GameData::GameState& state) { OnGameStateChanged(state); }),
                  *this);
}

void StartScreenUIView::OnGameStateChanged(GameData::GameState state) {
    if (state == GameData::GameState::START) {
        viewRoot->SetActive(true);
        _exit.Shown();
        return;
    }
    _exit.Hiding(*viewRoot);
    viewRoot->SetActive(false);
}

}  // namespace Game::UI::StartScreenUI
