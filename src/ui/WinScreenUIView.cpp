#include "ui/WinScreenUIView.h"

#include <optional>
#include <string>
#include <utility>

#include "audio/SoundSystem.h"
#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "ui/WinStars.h"

namespace Game::UI::WinScreenUI {

void WinScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("playButton", playButton);
    fields.ObjectRef("viewRoot", viewRoot);
    fields.ObjectRef("stars", stars);
    fields.ComponentRefs("litStars", litStars);
    fields.ComponentRef("movesText", movesText);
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
    if (state == GameData::GameState::WIN) {
        ShowStars();
        EnableScreenWithDelay();
    }
}

void WinScreenUIView::ShowStars() {
    const int moves = _ctx.movesMade ? _ctx.movesMade->Value() : 0;
    const int par = _ctx.levelPar ? _ctx.levelPar->Value() : 0;
    const int count = StarsFor(moves, par > 0 ? std::optional<int>(par) : std::nullopt);
    if (stars)
        stars->SetActive(count > 0);
    for (size_t i = 0; i < litStars.size(); ++i) {
        if (litStars[i])
            litStars[i]->gameObject().SetActive(static_cast<int>(i) < count);
    }
    if (movesText) {
        movesText->text = count > 0 ? std::to_string(moves) + (moves == 1 ? " move" : " moves") +
                                          " · par " + std::to_string(par)
                                    : std::string();
    }
}

int WinScreenUIView::StarsShown() const {
    if (!stars || !stars->activeSelf())
        return 0;
    int lit = 0;
    for (const auto& star : litStars) {
        if (star && star->gameObject().activeSelf())
            ++lit;
    }
    return lit;
}

void WinScreenUIView::EnableScreenWithDelay() {
    Engine::StartOneFrameCoroutine(*this, [this] {
        if (auto root = viewRoot.Get()) {
            root->SetActive(true);
            Audio::Sounds::Play(Audio::SoundEffect::LevelWon);
        }
    });
}

}  // namespace Game::UI::WinScreenUI
