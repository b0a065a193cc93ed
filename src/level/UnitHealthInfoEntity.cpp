/*
 * Hands the display its health map and unit once, during construction; a view that is no longer
 * alive is skipped silently.
 */
#include "level/UnitHealthInfoEntity.h"

#include <utility>

#include "level/UnitHealthInfoView.h"

namespace Game {

UnitHealthInfoEntity::UnitHealthInfoEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    InitView();
}

void UnitHealthInfoEntity::InitView() {
    if (!_ctx.view.IsAlive())
        return;
    _ctx.view->SetCtx({.unitsCurrentHealth = _ctx.unitsCurrentHealth, .unitInfo = _ctx.unitInfo});
}

}  // namespace Game
