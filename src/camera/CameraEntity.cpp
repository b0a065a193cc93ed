/*
 * Builds the camera view from its template, hands it the level's channels and settings, and
 * removes its scene object on disposal.
 */
#include "camera/CameraEntity.h"

#include <utility>

#include "camera/CameraView.h"
#include "engine/content/Template.h"

namespace Game {

CameraEntity::CameraEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateView();
}

void CameraEntity::CreateView() {
    view = Engine::Instantiate<CameraView>(*_ctx.contentProvider->CameraView());
    view->SetCtx({_ctx.currentEnemyTower, _ctx.gameState, _ctx.onPreviewEnd, _ctx.levelInfo,
                  &_ctx.contentProvider->Settings().GameSettings()});
}

void CameraEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The view may already have been destroyed elsewhere, so the reference is checked before it is
    // followed.
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game
