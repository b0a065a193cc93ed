/*
 * Builds the game-over screen under the UI root, hands it the game state and restart trigger, and
 * destroys it on disposal.
 */
#include "ui/GameOverScreenUIEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "ui/GameOverScreenUIView.h"

namespace Game::UI {

GameOverScreenUIEntity::GameOverScreenUIEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateView();
}

void GameOverScreenUIEntity::CreateView() {
    _view = Engine::Instantiate<GameOverScreenUIView>(*_ctx.prefabsProvider->UI().GameOverScreen,
                                                      _ctx.uiRoot.Get());
    _view->SetCtx({_ctx.gameState, _ctx.onRestartCalled});
}

void GameOverScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The scene object may already be gone by now, so the reference is checked first.
    if (_view.IsAlive())
        Engine::Destroy(_view->gameObject());
}

}  // namespace Game::UI
