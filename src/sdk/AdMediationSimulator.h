#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Disposable.h"
#include "sdk/AdMediation.h"
#include "sdk/AdScreens.h"
#include "sdk/SdkCallLog.h"
#include "sdk/SdkSetup.h"

namespace Sdk {

// The local ad-mediation SDK. It behaves as the --ads options say and delivers every event on
// the main thread from the engine's frame ticks, never inside the call that caused it:
// - a banner or interstitial load reports ready or failure load-seconds of real time after
//   the request (at the earliest in the next frame);
// - the rewarded video loads by itself from Init and reports its availability load-seconds
//   later, and again load-seconds after each close;
// - a show request reports its outcome in the next frame: an interstitial reports show
//   succeeded and opened, a rewarded video opened, started and then its unavailability; a
//   refused show reports show failed;
// - a playing advertisement covers the screen with a card and holds the pointer; "ad-click"
//   reports a click; after ad-seconds an interstitial offers "ad-close", a rewarded video
//   first reports its reward and its end and then offers "ad-close"; the close is reported and
//   the pointer given back.
// Every call the game makes is recorded in the SDK call log; the application key masked.
class AdMediationSimulator final : public AdMediationAgent {
public:
    // Behaves as `options` say and records into `calls` (may be null).
    AdMediationSimulator(AdsOptions options, std::shared_ptr<SdkCallLog> calls);
    ~AdMediationSimulator() override;
    AdMediationSimulator(const AdMediationSimulator&) = delete;
    AdMediationSimulator& operator=(const AdMediationSimulator&) = delete;
    AdMediationSimulator(AdMediationSimulator&&) = delete;
    AdMediationSimulator& operator=(AdMediationSimulator&&) = delete;

    // Starts the frame ticks on the running engine.
    void Attach();
    // Stops the ticks, removes the card and the banner and gives the pointer back.
    void Detach();

    // The agent's operations, as the class comment describes them.
    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void ValidateIntegration() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;
    void LoadInterstitial() override;
    [[nodiscard]] bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    [[nodiscard]] bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;
    [[nodiscard]] AdMediationEvents& Events() override { return _events; }

    // Whether an advertisement is on the screen now.
    [[nodiscard]] bool IsPlaying() const { return _playing != Playing::None; }

private:
    enum class Playing { None, Interstitial, Rewarded };

    struct Pending {
        // Delivered in a frame later than this one...
        long long afterFrame = 0;
        // ...once real time since start-up has reached this, in seconds.
        double dueRealtime = 0;
        unsigned long long sequence = 0;
        std::function<void()> action;
    };

    void Tick();
    void After(double seconds, std::function<void()> action);
    void DeliverDue();
    void StartPlaying(Playing kind);
    void UpdatePlaying();
    void ShowCountdown(double remainingSeconds);
    void OnCardClicked();
    void OnCardClosed();
    void Record(std::string_view call);
    void Record(std::string_view call, const nlohmann::ordered_json& arguments);
    [[nodiscard]] static double Now();

    AdsOptions _options;
    std::shared_ptr<SdkCallLog> _calls;
    AdMediationEvents _events;
    Orbant::Framework::DisposablePtr _ticks;
    std::vector<Pending> _pending;
    unsigned long long _sequence = 0;

    bool _initialized = false;
    // The game wants the banner on the screen (loaded and not hidden since).
    bool _bannerWanted = false;
    bool _interstitialReady = false;
    bool _rewardedAvailable = false;
    // A show has been accepted and starts in the next frame.
    bool _showPending = false;
    Playing _playing = Playing::None;
    double _playStartedAt = 0;
    bool _playCompleted = false;
    AdPlacement _rewardedPlacement{"DefaultRewardedVideo", "Virtual Item", 1};

    AdCard _card;
    BannerStrip _banner;
};

}  // namespace Sdk
