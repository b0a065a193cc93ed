/*
 * Joins the two halves of one road map through a single event: the model announces passed-stage
 * counts on onStagePassed, and the view hands the same event to its cells.
 */
#include "ui/RoadMapUIEntity.h"

#include <utility>

#include "engine/content/Template.h"
#include "ui/RoadMapUIPM.h"
#include "ui/RoadMapUIView.h"

namespace Game::UI {

RoadMapUIEntity::RoadMapUIEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      onStagePassed(std::make_shared<Orbant::Reactive::ReactiveEvent<int>>()) {
    // The model may run before any cell listens: its first tower delivery only moves the index
    // from -1 to 0, which is not announced.
    CreatePM();
    CreateView();
}

void RoadMapUIEntity::CreatePM() {
    AddUnsafe(std::make_shared<RoadMapUIPM>(
        RoadMapUIPM::Ctx{_ctx.currentEnemyTower, _ctx.onLevelWin, onStagePassed, _ctx.levelInfo}));
}

void RoadMapUIEntity::CreateView() {
    view = Engine::Instantiate<RoadMapUIView>(*_ctx.contentProvider->UI().RoadMapUIView,
                                              _ctx.uiRoot.Get());
    view->SetCtx({_ctx.levelIndex, onStagePassed, _ctx.levelInfo, _ctx.contentProvider});
}

void RoadMapUIEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game::UI
