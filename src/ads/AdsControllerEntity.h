#pragma once

#include <memory>

#include "ads/AdCallbackInfo.h"
#include "data/ContentProvider.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Orbant::Ads {

using AdsSettings = GameData::AdsSettings;

// Creates the advertising model bound to the ad-mediation SDK and starts it.
class AdsControllerEntity final : public Framework::BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>> onAdAvailableCheck;
        std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>> onAdStartAttempt;
        std::shared_ptr<Reactive::ReactiveEvent<AdCallbackInfoPtr>> onAdWatch;
        std::shared_ptr<const Reactive::IReadOnlyReactiveTrigger> onRewardedAdRequest;
        std::shared_ptr<const Reactive::IReadOnlyReactiveEvent<int>> onLevelLoaded;
        const AdsSettings* settings = nullptr;
        // A paid hint asks for its rewarded video; may be left empty.
        std::shared_ptr<const Reactive::IReadOnlyReactiveTrigger> onRewardedHintRequest;
    };

    explicit AdsControllerEntity(Ctx ctx);

protected:
    // Runs the base disposal, then destroys the pause relay's scene object.
    void OnDispose() override;

private:
    void CreatePM();

    Ctx _ctx;
    // The object whose component hears the application's pauses for the binding.
    Engine::Ref<Engine::GameObject> _pauseRelay;
};

}  // namespace Orbant::Ads
