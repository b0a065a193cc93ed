/*
 * Connects each channel of the record to its virtual handler and passes over channels left empty.
 * The callbacks capture this, and their subscriptions are handed to the disposable base. The
 * handlers are pure virtual, so no channel may deliver a notice while this constructor runs: the
 * derived part does not exist yet.
 */
#include "analytics/AnalyticsControllerPmBase.h"

#include <utility>

namespace Game {

using Orbant::Ads::AdCallbackInfoPtr;

AnalyticsControllerPmBase::AnalyticsControllerPmBase(Ctx ctx) : _ctx(std::move(ctx)) {
    if (_ctx.onLevelStart)
        AddUnsafe(_ctx.onLevelStart->Subscribe([this] { OnLevelStart(); }));
    if (_ctx.onLevelComplete) {
        AddUnsafe(_ctx.onLevelComplete->Subscribe([this] { OnLevelComplete(); }));
    }
    if (_ctx.onLevelFailed)
        AddUnsafe(_ctx.onLevelFailed->Subscribe([this] { OnLevelFailed(); }));
    if (_ctx.onLevelRetry)
        AddUnsafe(_ctx.onLevelRetry->Subscribe([this] { OnLevelRetry(); }));
    if (_ctx.onHintShown)
        AddUnsafe(_ctx.onHintShown->Subscribe([this] { OnHintShown(); }));
    if (_ctx.onLevelStuck)
        AddUnsafe(_ctx.onLevelStuck->Subscribe([this] { OnLevelStuck(); }));
    if (_ctx.onAdAvailableCheck) {
        // Leaves out a notice made before this point, so an old advertisement is not reported as
        // new.
        AddUnsafe(_ctx.onAdAvailableCheck->SubscribeWithSkip(
            [this](const AdCallbackInfoPtr& info) { OnAdAvailableCheck(info); }));
    }
    if (_ctx.onAdStartAttempt) {
        AddUnsafe(_ctx.onAdStartAttempt->SubscribeWithSkip(
            [this](const AdCallbackInfoPtr& info) { OnAdTryToStart(info); }));
    }
    if (_ctx.onAdWatch) {
        AddUnsafe(_ctx.onAdWatch->SubscribeWithSkip(
            [this](const AdCallbackInfoPtr& info) { OnAdWatch(info); }));
    }
}

}  // namespace Game
