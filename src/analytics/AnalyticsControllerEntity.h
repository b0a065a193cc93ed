#pragma once

#include <memory>

#include "ads/AdCallbackInfo.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

// Reports level progress and every advertisement notice to the analytics SDK.
class AnalyticsControllerEntity final : public Orbant::Framework::BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLevelStart;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLevelComplete;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLevelFailed;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<Orbant::Ads::AdCallbackInfoPtr>>
            onAdAvailableCheck;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<Orbant::Ads::AdCallbackInfoPtr>>
            onAdStartAttempt;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<Orbant::Ads::AdCallbackInfoPtr>> onAdWatch;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
    };

    explicit AnalyticsControllerEntity(Ctx ctx);

private:
    void CreatePMs();

    Ctx _ctx;
};

}  // namespace Game
