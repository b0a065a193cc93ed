#include "ui/LevelInfoScreenUIView.h"

#include <utility>

#include "engine/Scheduler.h"
#include "engine/Template.h"

namespace Game::UI {

void LevelInfoScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("skipLevelButton", skipLevelButton);
}

void LevelInfoScreenUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(
        skipLevelButton->onClick().Subscribe([this] { _ctx.onSkipLevelCalled->Notify(); }), *this);
    Engine::AddTo(_ctx.gameState->Subscribe(
                      [this](const GameData::GameState& state) { OnGameStateChanged(state); }),
                  *this);
}

void LevelInfoScreenUIView::OnGameStateChanged(GameData::GameState state) {
    // The button itself is toggled, not a separate root.
    skipLevelButton->gameObject().SetActive(state == GameData::GameState::ACTION);
}

}  // namespace Game::UI
