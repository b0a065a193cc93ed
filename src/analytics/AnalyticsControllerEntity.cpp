#include "analytics/AnalyticsControllerEntity.h"

#include <memory>
#include <utility>

#include "analytics/AnalyticsControllerPmAppmetrica.h"

namespace Game {

AnalyticsControllerEntity::AnalyticsControllerEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreatePMs();
}

void AnalyticsControllerEntity::CreatePMs() {
    AnalyticsControllerPmBase::Ctx pmCtx{
        .onLevelStart = _ctx.onLevelStart,
        .onLevelComplete = _ctx.onLevelComplete,
        .onLevelFailed = _ctx.onLevelFailed,
        .onAdAvailableCheck = _ctx.onAdAvailableCheck,
        .onAdStartAttempt = _ctx.onAdStartAttempt,
        .onAdWatch = _ctx.onAdWatch,
        .levelIndex = _ctx.levelIndex,
    };
    AddUnsafe(std::make_shared<AnalyticsControllerPmAppmetrica>(std::move(pmCtx)));
}

}  // namespace Game
