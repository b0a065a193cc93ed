/*
 * Owns the list's view from instantiation to disposal, when its scene object is destroyed if it
 * still lives.
 */
#include "ui/LevelListUIEntity.h"

#include <utility>

#include "engine/content/Template.h"

namespace Game::UI {

LevelListUIEntity::LevelListUIEntity(LevelListUIView::Ctx ctx, const Engine::Template& screen,
                                     const Engine::Ref<Engine::Transform>& uiRoot) {
    _view = Engine::Instantiate<LevelListUIView>(screen, uiRoot.Get());
    // SetCtx uses the references read from the template, so it must follow Instantiate.
    _view->SetCtx(std::move(ctx));
}

void LevelListUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (_view.IsAlive())
        Engine::Destroy(_view->gameObject());
}

}  // namespace Game::UI
