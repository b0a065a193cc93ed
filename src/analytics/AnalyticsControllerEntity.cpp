/*
 * Hands its channels to one reporting model, which subscribes to them while being constructed and
 * then stays in the owned list.
 */
#include "analytics/AnalyticsControllerEntity.h"

#include <memory>
#include <utility>

#include "analytics/AnalyticsControllerPmAppmetrica.h"

namespace Game {

AnalyticsControllerEntity::AnalyticsControllerEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreatePMs();
}

void AnalyticsControllerEntity::CreatePMs() {
    AddUnsafe(std::make_shared<AnalyticsControllerPmAppmetrica>(_ctx));
}

}  // namespace Game
