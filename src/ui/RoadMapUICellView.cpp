#include "ui/RoadMapUICellView.h"

#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"

namespace Game::UI {

void RoadMapUICellView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("activeImage", activeImage);
}

void RoadMapUICellView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(_ctx.stagePassed->SubscribeWithSkip(
                      [this](int passedStage) { OnStagePassed(passedStage); }),
                  *this);
    activeImage->SetActive(false);
}

void RoadMapUICellView::OnStagePassed(int passedStage) {
    // Strictly less: a count equal to the cell's index has not got past its tower yet.
    if (_ctx.cellIndex < passedStage)
        activeImage->SetActive(true);
}

}  // namespace Game::UI
