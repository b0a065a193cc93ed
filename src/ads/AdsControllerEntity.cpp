/*
 * Builds the advertising model from the entity's channels, starts it and links the application's
 * pauses to it. The constructor does all of this through CreatePM: the model is made, initialised
 * and handed to AddUnsafe, and only then is the scene object created that forwards pauses and
 * resumes. Disposal takes the two down in the same order, model side first.
 */
#include "ads/AdsControllerEntity.h"

#include <memory>
#include <utility>

#include "ads/AdsControllerPmIronSource.h"
#include "ads/ApplicationPauseRelay.h"

namespace Orbant::Ads {

AdsControllerEntity::AdsControllerEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreatePM();
}

void AdsControllerEntity::CreatePM() {
    // The model's record lists the two inputs the other way round.
    AdsControllerPMBase::Ctx pmCtx{
        .onAdAvailableCheck = _ctx.onAdAvailableCheck,
        .onAdStartAttempt = _ctx.onAdStartAttempt,
        .onAdWatch = _ctx.onAdWatch,
        .onLevelLoaded = _ctx.onLevelLoaded,
        .onRewardedAdRequest = _ctx.onRewardedAdRequest,
        .settings = _ctx.settings,
        .onRewardedHintRequest = _ctx.onRewardedHintRequest,
    };
    auto pm = std::make_shared<AdsControllerPmIronSource>(std::move(pmCtx));
    pm->Init();
    AddUnsafe(pm);
    // The binding is no component: a relay hears the pauses and resumes for it.
    Engine::GameObject& relay = Engine::CreateGameObject("AdsPauseRelay");
    _pauseRelay = Engine::Ref<Engine::GameObject>(relay.shared_from_this());
    // Held weakly, so the relay's handler cannot keep the model alive; a pause that comes after
    // the model is gone or disposed is dropped.
    std::weak_ptr<AdsControllerPmIronSource> binding = pm;
    relay.AddComponent<ApplicationPauseRelay>().SetHandler([binding](bool paused) {
        if (auto alive = binding.lock(); alive && !alive->IsDisposed())
            alive->OnApplicationPause(paused);
    });
}

void AdsControllerEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (_pauseRelay.IsAlive())
        Engine::Destroy(_pauseRelay);
}

}  // namespace Orbant::Ads
