#pragma once

#include <memory>

#include "ads/AdCallbackInfo.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

// Leads the level triggers and the three advertisement channels to one handler each; a
// derived class reports them to an analytics SDK.
class AnalyticsControllerPmBase : public Orbant::Framework::BaseDisposable {
public:
    // The same channels as the entity's record, in the same order.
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
        // Play help: the level restarted by the player, a hint shown, the level found lost in
        // advance. Each may be left empty.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLevelRetry;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onHintShown;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLevelStuck;
    };

    // A level has been built.
    virtual void OnLevelStart() = 0;
    // The level reports the win.
    virtual void OnLevelComplete() = 0;
    // The level reports the loss.
    virtual void OnLevelFailed() = 0;
    // A show-request notice.
    virtual void OnAdAvailableCheck(const Orbant::Ads::AdCallbackInfoPtr& info) = 0;
    // A start-attempt notice.
    virtual void OnAdTryToStart(const Orbant::Ads::AdCallbackInfoPtr& info) = 0;
    // A click or watched notice.
    virtual void OnAdWatch(const Orbant::Ads::AdCallbackInfoPtr& info) = 0;
    // The player restarted the level from the top band or the stuck panel.
    virtual void OnLevelRetry() = 0;
    // A hint's move was shown.
    virtual void OnHintShown() = 0;
    // The level was found to have no winning line left.
    virtual void OnLevelStuck() = 0;

protected:
    // Subscribes the handlers: the level triggers, then each advertisement channel that is
    // present, hearing only notices made from now on.
    explicit AnalyticsControllerPmBase(Ctx ctx);

    // The record the model was built with.
    [[nodiscard]] const Ctx& ctx() const { return _ctx; }

private:
    Ctx _ctx;
};

}  // namespace Game
