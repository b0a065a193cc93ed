/*
 * Builds the level-information bar under the UI root from the provider's template, passes it its
 * channels and the setting that says whether hints cost a video, and destroys its scene object on
 * disposal.
 */
#include "ui/LevelInfoScreenUIEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "ui/LevelInfoScreenUIView.h"

namespace Game::UI {

LevelInfoScreenUIEntity::LevelInfoScreenUIEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateView();
}

void LevelInfoScreenUIEntity::CreateView() {
    _view = Engine::Instantiate<LevelInfoScreenUIView>(*_ctx.prefabsProvider->UI().LevelInfoScreen,
                                                       _ctx.uiRoot.Get());
    // The view's record puts the trigger first, then the state, then the level index.
    _view->SetCtx({_ctx.onSkipLevelCalled, _ctx.gameState, _ctx.levelIndex, _ctx.onNoVideoAvailable,
                   _ctx.onVideoFailed, _ctx.playHelp,
                   _ctx.prefabsProvider->Settings().Hints().rewardedAd});
}

void LevelInfoScreenUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The bar may have been destroyed before this object is disposed, so the reference is checked
    // first.
    if (_view.IsAlive())
        Engine::Destroy(_view->gameObject());
}

}  // namespace Game::UI
