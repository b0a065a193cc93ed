/*
 * Sets up a level's hint by creating one shared `show` flag and handing it to both a TutorialPM
 * and a TutorialView placed under uiRoot.
 */
#include "camera/TutorialEntity.h"

#include <utility>

#include "camera/TutorialPM.h"
#include "camera/TutorialView.h"

namespace Game {

TutorialEntity::TutorialEntity(Ctx ctx)
    : _ctx(std::move(ctx)), show(std::make_shared<Orbant::Reactive::ObservableValue<bool>>(false)) {
    CreatePM();
    CreateView();
}

void TutorialEntity::CreatePM() {
    AddUnsafe(std::make_shared<TutorialPM>(
        TutorialPM::Ctx{show, _ctx.unitsByTowerBlocks, _ctx.gameState}));
}

void TutorialEntity::CreateView() {
    // Needs a non-null tutorialPrefab, although the record defaults it to null.
    view = Engine::Instantiate<TutorialView>(*_ctx.tutorialPrefab, _ctx.uiRoot.Get());
    view->SetCtx({show});
}

void TutorialEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game
