#include "ui/GameOverScreenUIView.h"

#include <utility>

#include "audio/SoundSystem.h"
#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "ui/ShapeFade.h"

namespace Game::UI {

void GameOverScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("playButton", playButton);
    fields.ObjectRef("viewRoot", viewRoot);
}

void GameOverScreenUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    playButton->AddListener([this] { _ctx.onRestartCalled->Notify(); });
    Engine::AddTo(_ctx.gameState->Subscribe(
                      [this](const GameData::GameState& state) { OnGameStateChanged(state); }),
                  *this);
}

void GameOverScreenUIView::OnGameStateChanged(GameData::GameState state) {
    // Hidden first in every case, so that a screen created during GAMEOVER also waits its
    // half second whatever the template's own active flag says.
    _exit.Hiding(*viewRoot);
    viewRoot->SetActive(false);
    if (_fade) {
        _fade->Dispose();
        _fade = nullptr;
    }
    if (state != GameData::GameState::GAMEOVER)
        return;
    // A later change of state does not cancel the wait; only the view's end does.
    Engine::AddTo(Engine::Timer(kShowDelaySeconds, [this] { ShowScreen(); }), *this);
}

void GameOverScreenUIView::ShowScreen() {
    if (auto root = viewRoot.Get()) {
        root->SetActive(true);
        _exit.Shown();
        Audio::Sounds::Play(Audio::SoundEffect::LevelLost);
        // Faded in where it stands: its button is pressable from the first frame.
        if (_fade)
            _fade->Dispose();
        _fade = FadeInShapes(*root, kFadeSeconds);
    }
}

}  // namespace Game::UI
