/*
 * Creates the start screen from its template under the UI root, hands it the game state and start
 * trigger, and destroys its object on disposal.
 */
#include "ui/StartScreenUIEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "ui/StartScreenUIView.h"

namespace Game::UI::StartScreenUI {

StartScreenUIEntity::StartScreenUIEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateStartScreenUIView();
}

void StartScreenUIEntity::CreateStartScreenUIView() {
    _view = Engine::Instantiate<StartScreenUIView>(*_ctx.prefabsProvider->UI().StartScreen,
                                                   _ctx.uiRoot.Get());
    _view->SetCtx({_ctx.gameState, _ctx.onStartCalled});
}

void StartScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The view can be gone before this entity is disposed.
    if (_view.IsAlive())
        Engine::Destroy(_view->gameObject());
}

}  // namespace Game::UI::StartScreenUI
