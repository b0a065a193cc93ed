#include "ui/WinScreenUIView.h"

#include <utility>

#include "engine/Scheduler.h"
#include "engine/Template.h"

namespace Game::UI::WinScreenUI {

void WinScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("playButton", playButton);
    fields.ObjectRef("viewRoot", viewRoot);
}

void WinScreenUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    playButton->AddListener([this] { _ctx.onContinueCalled->Notify(); });
    Engine::AddTo(_ctx.gameState->Subscribe(
                      [this](const GameData::GameState& state) { OnGameStateChanged(state); }),
                  *this);
}

void WinScreenUIView::OnGameStateChanged(GameData::GameState state) {
    // Hidden first in every case, so that a screen created during WIN also waits its frame
    // whatever the template's own active flag says.
    viewRoot->SetActive(false);
    if (state == GameData::GameState::WIN)
        EnableScreenWithDelay();
}

void WinScreenUIView::EnableScreenWithDelay() {
    Engine::StartOneFrameCoroutine(*this, [this] {
        if (auto root = viewRoot.Get())
            root->SetActive(true);
    });
}

}  // namespace Game::UI::WinScreenUI
