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
    if (state == GameData::GameState::WIN) {
        EnableScreenWithDelay();
    } else {
        viewRoot->SetActive(false);
    }
}

void WinScreenUIView::EnableScreenWithDelay() {
    Engine::StartOneFrameCoroutine(*this, [this] {
        if (auto root = viewRoot.Get())
            root->SetActive(true);
    });
}

}  // namespace Game::UI::WinScreenUI
