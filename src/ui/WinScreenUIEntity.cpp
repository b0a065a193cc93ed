/*
 * Creates the win screen from its template under the UI root, gives it the game state, the
 * continue trigger and the move and par values, and destroys its object on disposal.
 */
#include "ui/WinScreenUIEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "ui/WinScreenUIView.h"

namespace Game::UI::WinScreenUI {

WinScreenUIEntity::WinScreenUIEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateView();
}

void WinScreenUIEntity::CreateView() {
    _view = Engine::Instantiate<WinScreenUIView>(*_ctx.prefabsProvider->UI().WinScreen,
                                                 _ctx.uiRoot.Get());
    _view->SetCtx({_ctx.gameState, _ctx.onContinueCalled, _ctx.movesMade, _ctx.levelPar});
}

void WinScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The view can be gone before this entity is.
    if (_view.IsAlive())
        Engine::Destroy(_view->gameObject());
}

}  // namespace Game::UI::WinScreenUI
