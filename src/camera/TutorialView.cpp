/*
 * Switches a referenced scene object on and off to follow the observable `show`, and ignores a
 * change while that object is absent.
 */
#include "camera/TutorialView.h"

#include <utility>

#include "engine/Scheduler.h"
#include "engine/Template.h"

namespace Game {

void TutorialView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("view", view);
}

void TutorialView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(_ctx.show->Subscribe([this](const bool& visible) {
        if (auto visuals = view.Get())
            visuals->SetActive(visible);
    }),
                  *this);
}

}  // namespace Game
