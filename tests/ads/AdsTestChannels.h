/*
 * Gives ads tests one set of game channels and a running record of the ad notices sent on them.
 * The constructor subscribes a recorder to each of the three notice channels, and all of them
 * append to one list, so the order across channels is kept. A controller under test receives the
 * same shared channel objects, through PmCtx or directly.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdCallbackInfo.h"
#include "ads/AdsControllerPMBase.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace AdsTests {

using Orbant::Ads::AdCallbackInfo;
using Orbant::Ads::AdCallbackInfoPtr;
using Orbant::Reactive::ReactiveEvent;
using Orbant::Reactive::ReactiveTrigger;

// The game-wide channels the ads controller is fed with, and what arrived on the three notice
// channels.
struct AdsTestChannels {
    // The values 0, 1 and 2 are used as array indexes when a notice is turned into text, so the
    // order matters.
    enum class Channel { AvailableCheck, StartAttempt, Watch };

    struct Notice {
        Channel channel;
        AdCallbackInfoPtr info;
    };

    // The recorders capture this, so a copy would leave them writing into the original. Declaring
    // these also removes the implicit moves.
    AdsTestChannels(const AdsTestChannels&) = delete;
    AdsTestChannels& operator=(const AdsTestChannels&) = delete;
    AdsTestChannels() {
        _recording.push_back(
            onAdAvailableCheck->SubscribeWithSkip([this](const AdCallbackInfoPtr& info) {
                notices.push_back({Channel::AvailableCheck, info});
            }));
        _recording.push_back(
            onAdStartAttempt->SubscribeWithSkip([this](const AdCallbackInfoPtr& info) {
                notices.push_back({Channel::StartAttempt, info});
            }));
        _recording.push_back(onAdWatch->SubscribeWithSkip([this](const AdCallbackInfoPtr& info) {
            notices.push_back({Channel::Watch, info});
        }));
    }

    // Only the address of settings is stored, so the caller must keep the object alive; a
    // temporary would leave a dangling pointer. The values are positional.
    [[nodiscard]] Orbant::Ads::AdsControllerPMBase::Ctx PmCtx(
        const Orbant::Ads::AdsSettings& settings) const {
        return {onAdAvailableCheck,   onAdStartAttempt,    onAdWatch,
                onLevelLoaded,        onRewardedAdRequest, &settings,
                onRewardedHintRequest};
    }

    std::shared_ptr<ReactiveEvent<AdCallbackInfoPtr>> onAdAvailableCheck =
        std::make_shared<ReactiveEvent<AdCallbackInfoPtr>>();
    std::shared_ptr<ReactiveEvent<AdCallbackInfoPtr>> onAdStartAttempt =
        std::make_shared<ReactiveEvent<AdCallbackInfoPtr>>();
    std::shared_ptr<ReactiveEvent<AdCallbackInfoPtr>> onAdWatch =
        std::make_shared<ReactiveEvent<AdCallbackInfoPtr>>();
    std::shared_ptr<ReactiveEvent<int>> onLevelLoaded = std::make_shared<ReactiveEvent<int>>();
    std::shared_ptr<ReactiveTrigger> onRewardedAdRequest = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onRewardedHintRequest = std::make_shared<ReactiveTrigger>();

    std::vector<Notice> notices;

private:
    // Declared last, so the subscriptions are released before the list and the channels they refer
    // to.
    std::vector<Orbant::Framework::DisposablePtr> _recording;
};

}  // namespace AdsTests
