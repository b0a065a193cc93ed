/*
 * Plays the part of an ad SDK: calls from the game are logged and change a few flags, and their
 * outcomes are queued with After to be raised as events later. Attach hooks Tick into the engine's
 * updates; each tick first advances the advertisement on screen, then runs the queued actions that
 * are due. Without Attach the queue is not delivered. At most one advertisement is accepted or
 * playing at a time, tracked by `_showPending` and `_playing`, and the card's callbacks report
 * clicks and end the show.
 */
#include "sdk/AdMediationSimulator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "sdk/SecretMask.h"

namespace Sdk {

namespace {

// Real time is a 32-bit float: a due time within this much counts as reached.
constexpr double kTimeTolerance = 1e-4;

// The names sdk-calls.jsonl gives the SDK's enumerations.
const char* Name(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "rewardedVideo";
        case AdUnit::Interstitial:
            return "interstitial";
        case AdUnit::Offerwall:
            return "offerwall";
        case AdUnit::Banner:
            return "banner";
    }
    return "unknown";
}

const char* Name(BannerSize size) {
    switch (size) {
        case BannerSize::Standard:
            return "standard";
    }
    return "unknown";
}

const char* Name(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

AdError Refusal(int code, std::string description) {
    return AdError{code, std::move(description)};
}

// While an advertisement plays, the game sees no presses or releases; only overlay buttons
// are clicked.
void CapturePointer(bool captured) {
    // The guard lets Detach, and so the destructor, run when there is no current engine runtime.
    if (Engine::Runtime::HasCurrent())
        Engine::Runtime::Current().pointer().SetCapturedByOverlay(captured);
}

}  // namespace

AdMediationSimulator::AdMediationSimulator(AdsOptions options, std::shared_ptr<SdkCallLog> calls)
    : _options(options), _calls(std::move(calls)) {}

// The tick and the queued actions capture `this`, so they have to be dropped before the members
// go.
AdMediationSimulator::~AdMediationSimulator() {
    Detach();
}

void AdMediationSimulator::Attach() {
    // A second Attach would otherwise add another subscription and run Tick twice per update.
    if (_ticks)
        return;
    _ticks = Engine::EveryUpdate([this] { Tick(); });
}

// Queued outcomes are dropped and a playing advertisement ends without any event. Clearing
// `_showPending` matters if Attach is called again: the action that would reset it is gone, and
// later shows would be refused as already playing.
void AdMediationSimulator::Detach() {
    if (_ticks) {
        _ticks->Dispose();
        _ticks = nullptr;
    }
    _pending.clear();
    _showPending = false;
    if (_playing != Playing::None) {
        _playing = Playing::None;
        CapturePointer(false);
    }
    _card.Hide();
    _banner.Hide();
}

double AdMediationSimulator::Now() {
    return Engine::Time::realtimeSinceStartup();
}

void AdMediationSimulator::Record(std::string_view call) {
    if (_calls)
        _calls->Record("ads", call);
}

void AdMediationSimulator::Record(std::string_view call, const nlohmann::ordered_json& arguments) {
    if (_calls)
        _calls->Record("ads", call, arguments);
}

// An action queued in frame 100 at 12.0 s with a delay of 1.5 s runs no earlier than frame 101 and
// about 13.5 s. A delay of 0 therefore means the next frame, and the sequence number keeps actions
// with equal due times in request order.
void AdMediationSimulator::After(double seconds, std::function<void()> action) {
    _pending.push_back(
        {Engine::Time::frameCount(), Now() + seconds, ++_sequence, std::move(action)});
}

void AdMediationSimulator::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    for (AdUnit unit : adUnits)
        units.push_back(Name(unit));
    Record("init", {{"appKey", MaskSecret(appKey)}, {"adUnits", units}});
    // A repeated call is logged but has no other effect, even when it lists different ad units.
    if (_initialized)
        return;
    _initialized = true;
    // Without this unit the first load is not queued, so availability stays false and each
    // rewarded show is refused.
    if (std::find(adUnits.begin(), adUnits.end(), AdUnit::RewardedVideo) == adUnits.end())
        return;
    // The rewarded video loads by itself once the SDK has started.
    After(_options.loadSeconds, [this] {
        // Only None makes the video unavailable. With Fail it is offered as available and the
        // failure comes when it is shown.
        _rewardedAvailable = _options.rewarded != AdsOptions::Availability::None;
        _events.rewardedVideoAvailabilityChanged.Raise(_rewardedAvailable);
    });
}

void AdMediationSimulator::ValidateIntegration() {
    Record("validateIntegration");
}

void AdMediationSimulator::LoadBanner(BannerSize size, BannerPosition position) {
    Record("loadBanner", {{"size", Name(size)}, {"position", Name(position)}});
    // Read when the load is delivered, not now, so a HideBanner in between takes effect.
    _bannerWanted = true;
    After(_options.loadSeconds, [this] {
        if (!_options.bannerOk) {
            _events.bannerLoadFailed.Raise(Refusal(606, "no banner to serve"));
            return;
        }
        // A banner hidden while it was loading stays hidden.
        if (_bannerWanted)
            _banner.Show([this] { _events.bannerClicked.Raise(); });
        // Raised even if the banner was hidden meanwhile, since the load itself succeeded.
        _events.bannerLoaded.Raise();
    });
}

void AdMediationSimulator::HideBanner() {
    Record("hideBanner");
    _bannerWanted = false;
    _banner.Hide();
}

void AdMediationSimulator::LoadInterstitial() {
    Record("loadInterstitial");
    After(_options.loadSeconds, [this] {
        if (_options.interstitial == AdsOptions::Availability::None) {
            _events.interstitialLoadFailed.Raise(Refusal(509, "no interstitial to serve"));
            return;
        }
        // Set before the event, so a handler can call ShowInterstitial straight away and have it
        // accepted.
        _interstitialReady = true;
        _events.interstitialReady.Raise();
    });
}

bool AdMediationSimulator::IsInterstitialReady() {
    Record("isInterstitialReady", {{"result", _interstitialReady}});
    return _interstitialReady;
}

void AdMediationSimulator::ShowInterstitial() {
    Record("showInterstitial");
    std::optional<AdError> refusal;
    // The order of checks decides the reported error: while something plays the answer is 520,
    // even if no interstitial is loaded. A refusal returns before `_interstitialReady` is cleared,
    // so a loaded interstitial set to Fail stays ready and fails again on the next try.
    if (_playing != Playing::None || _showPending) {
        refusal = Refusal(520, "another advertisement is playing");
    } else if (!_interstitialReady) {
        refusal = Refusal(509, "no interstitial is loaded");
    } else if (_options.interstitial == AdsOptions::Availability::Fail) {
        refusal = Refusal(1036, "the interstitial could not be shown");
    }
    if (refusal) {
        After(0, [this, error = *refusal] { _events.interstitialShowFailed.Raise(error); });
        return;
    }
    _interstitialReady = false;
    // `_playing` stays None until the queued action runs, so this flag is what refuses a second
    // show, of either kind, in the meantime.
    _showPending = true;
    After(0, [this] {
        _showPending = false;
        // Playing starts before the events, so IsPlaying() is already true in their handlers and
        // another show from there is refused.
        StartPlaying(Playing::Interstitial);
        _events.interstitialShowSucceeded.Raise();
        _events.interstitialOpened.Raise();
    });
}

bool AdMediationSimulator::IsRewardedVideoAvailable() {
    Record("isRewardedVideoAvailable", {{"result", _rewardedAvailable}});
    return _rewardedAvailable;
}

void AdMediationSimulator::ShowRewardedVideo() {
    Record("showRewardedVideo");
    std::optional<AdError> refusal;
    if (_playing != Playing::None || _showPending) {
        refusal = Refusal(520, "another advertisement is playing");
    } else if (!_rewardedAvailable) {
        refusal = Refusal(509, "no rewarded video is available");
    } else if (_options.rewarded == AdsOptions::Availability::Fail) {
        refusal = Refusal(1037, "the rewarded video could not be shown");
    }
    if (refusal) {
        After(0, [this, error = *refusal] { _events.rewardedVideoShowFailed.Raise(error); });
        return;
    }
    // Polling sees the video as gone from here on, while the availability event follows only after
    // opened and started.
    _rewardedAvailable = false;
    _showPending = true;
    After(0, [this] {
        _showPending = false;
        StartPlaying(Playing::Rewarded);
        _events.rewardedVideoOpened.Raise();
        _events.rewardedVideoStarted.Raise();
        // The video just shown is used up until the next one has loaded.
        _events.rewardedVideoAvailabilityChanged.Raise(false);
    });
}

void AdMediationSimulator::OnApplicationPause(bool paused) {
    Record("onApplicationPause", {{"paused", paused}});
}

void AdMediationSimulator::Tick() {
    // Runs before DeliverDue so that an advertisement started in this tick is first checked in the
    // next one. In the other order, with adSeconds at 0, it would complete in the frame it opened.
    UpdatePlaying();
    DeliverDue();
    // Anything built over the card since the last frame (a new level's road map) must not
    // cover it.
    if (_card.IsShown() && !_card.IsTopmost())
        _card.BringToTop();
}

// Runs due actions one at a time, earliest first, and searches the queue afresh after each because
// an action may add entries or clear it.
void AdMediationSimulator::DeliverDue() {
    const long long frame = Engine::Time::frameCount();
    for (;;) {
        const double now = Now();
        auto due = _pending.end();
        for (auto it = _pending.begin(); it != _pending.end(); ++it) {
            // An entry queued by an action in this loop carries the current frame and is skipped,
            // which lets the loop end even if handlers keep requesting loads with no delay.
            if (it->afterFrame >= frame || it->dueRealtime > now + kTimeTolerance)
                continue;
            if (due == _pending.end() || it->dueRealtime < due->dueRealtime ||
                (it->dueRealtime == due->dueRealtime && it->sequence < due->sequence)) {
                due = it;
            }
        }
        if (due == _pending.end())
            return;
        // Moved out and erased before the call: the action may call After or Detach, which would
        // invalidate the iterator and the stored function.
        auto action = std::move(due->action);
        _pending.erase(due);
        action();
    }
}

void AdMediationSimulator::StartPlaying(Playing kind) {
    // Set before ShowCountdown below, which picks its caption by the kind playing.
    _playing = kind;
    _playStartedAt = Now();
    _playCompleted = false;
    _card.Show(
        kind == Playing::Rewarded ? AdCard::Kind::Rewarded : AdCard::Kind::Interstitial,
        [this] { OnCardClicked(); }, [this] { OnCardClosed(); });
    CapturePointer(true);
    // The advertisement completes in a later frame's tick, after its start has been reported.
    ShowCountdown(_options.adSeconds);
}

void AdMediationSimulator::ShowCountdown(double remaining) {
    // Rounds up, so 2.3 s left reads 3. Taking off the tolerance first keeps 3.00005 s at 3
    // instead of jumping to 4.
    const auto seconds =
        static_cast<long long>(std::ceil(std::max(0.0, remaining - kTimeTolerance)));
    _card.SetCountdown((_playing == Playing::Rewarded ? "Reward in " : "Closes in ") +
                       std::to_string(seconds));
}

// With adSeconds at 5 and a start at 10.0 s, the tick at 12.4 s has 2.6 s left and shows 3, and
// the one at 15.0 s completes the advertisement.
void AdMediationSimulator::UpdatePlaying() {
    if (_playing == Playing::None || _playCompleted)
        return;
    const double remaining = _options.adSeconds - (Now() - _playStartedAt);
    if (remaining > kTimeTolerance) {
        ShowCountdown(remaining);
        return;
    }
    // Makes later ticks return early, so the reward is raised once per show. It also unlocks
    // OnCardClosed and stays set until the next StartPlaying.
    _playCompleted = true;
    if (_playing == Playing::Rewarded) {
        _card.SetCountdown("Reward granted");
        _events.rewardedVideoRewarded.Raise(_rewardedPlacement);
        _events.rewardedVideoEnded.Raise();
    } else {
        _card.SetCountdown("You can close the ad now");
    }
    _card.ShowCloseButton();
}

void AdMediationSimulator::OnCardClicked() {
    if (_playing == Playing::Interstitial) {
        _events.interstitialClicked.Raise();
    } else if (_playing == Playing::Rewarded) {
        _events.rewardedVideoClicked.Raise(_rewardedPlacement);
    }
}

void AdMediationSimulator::OnCardClosed() {
    // A close before the countdown has ended is ignored, so a rewarded video cannot be closed
    // before its reward has been raised.
    if (_playing == Playing::None || !_playCompleted)
        return;
    // The kind is kept because `_playing` is cleared before the events. A handler of the close can
    // then show another advertisement that is ready without being refused as already playing.
    const Playing closed = _playing;
    _playing = Playing::None;
    _card.Hide();
    CapturePointer(false);
    if (closed == Playing::Interstitial) {
        _events.interstitialClosed.Raise();
        return;
    }
    _events.rewardedVideoClosed.Raise();
    // Queues the next video's load, timed from the close and not from the reward. An interstitial
    // has no such step: the game has to call LoadInterstitial again.
    After(_options.loadSeconds, [this] {
        _rewardedAvailable = _options.rewarded != AdsOptions::Availability::None;
        _events.rewardedVideoAvailabilityChanged.Raise(_rewardedAvailable);
    });
}

}  // namespace Sdk
