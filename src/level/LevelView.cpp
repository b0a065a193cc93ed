/*
 * Polls pointer button 0 every frame once SetCtx has stored the trigger, and fires onInputEnd in
 * the frame of release.
 */
#include "level/LevelView.h"

#include <utility>

#include "engine/input/Input.h"
#include "engine/objects/Scheduler.h"

namespace Game {

void LevelView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(Engine::EveryUpdate([this] { EveryUpdate(); }), *this);
}

void LevelView::EveryUpdate() {
    if (Engine::Input::GetMouseButtonUp(0))
        _ctx.onInputEnd->Notify();
}

}  // namespace Game
