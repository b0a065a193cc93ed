/*
 * Builds the advertising model from this entity's own record, starts it and registers it with the
 * disposable base.
 */
#include "ads/AdsControllerEntity.h"

#include <memory>
#include <utility>

#include "ads/AdsControllerPmIronSource.h"

namespace Orbant::Ads {

AdsControllerEntity::AdsControllerEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreatePM();
}

// Designated initializers must follow the declaration order of the target record, so this list
// cannot copy the order of the entity's Ctx.
void AdsControllerEntity::CreatePM() {
    // The model's record lists the two inputs the other way round.
    AdsControllerPMBase::Ctx pmCtx{
        .onAdAvailableCheck = _ctx.onAdAvailableCheck,
        .onAdStartAttempt = _ctx.onAdStartAttempt,
        .onAdWatch = _ctx.onAdWatch,
        .onLevelLoaded = _ctx.onLevelLoaded,
        .onRewardedAdRequest = _ctx.onRewardedAdRequest,
        .settings = _ctx.settings,
    };
    auto pm = std::make_shared<AdsControllerPmIronSource>(std::move(pmCtx));
    // Init is virtual, so it runs on the finished object; called from the base constructor it
    // would not reach the binding.
    pm->Init();
    AddUnsafe(pm);
}

}  // namespace Orbant::Ads
