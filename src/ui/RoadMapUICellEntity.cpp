/*
 * Creates one road-map cell under the given root, passes it the passed-stage channel and its
 * index, and destroys the cell's scene object on disposal if it still exists.
 */
#include "ui/RoadMapUICellEntity.h"

#include <utility>

#include "ui/RoadMapUICellView.h"

namespace Game::UI {

RoadMapUICellEntity::RoadMapUICellEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateView();
}

void RoadMapUICellEntity::CreateView() {
    view = Engine::Instantiate<RoadMapUICellView>(*_ctx.viewPrefab, _ctx.root.Get());
    view->SetCtx({_ctx.stagePassed, _ctx.cellIndex});
}

void RoadMapUICellEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game::UI
