#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/AdMediation.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/Social.h"

namespace AdsTests {

// A shared, ordered record of what the fakes were asked and what the test saw.
using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal NewJournal() {
    return std::make_shared<std::vector<std::string>>();
}

// Installs an SDK instance for the lifetime of the object and puts the default back after.
template <class Sdk, class Fake>
class ScopedSdk {
public:
    explicit ScopedSdk(std::shared_ptr<Fake> fake) : _fake(std::move(fake)) {
        Sdk::SetCurrent(_fake);
    }
    ~ScopedSdk() { Sdk::SetCurrent(nullptr); }
    ScopedSdk(const ScopedSdk&) = delete;
    ScopedSdk& operator=(const ScopedSdk&) = delete;

    Fake* operator->() const { return _fake.get(); }
    Fake& operator*() const { return *_fake; }

private:
    std::shared_ptr<Fake> _fake;
};

// An ad-mediation agent that journals every call ("init <key> <units>", "loadBanner", ...)
// and answers the readiness questions as the test sets them. Events are raised by the test.
class FakeAdMediationAgent final : public Sdk::AdMediationAgent {
public:
    explicit FakeAdMediationAgent(Journal journal = NewJournal()) : journal(std::move(journal)) {}

    void Init(const std::string& appKey, const std::vector<Sdk::AdUnit>& adUnits) override {
        std::string line = "init " + appKey;
        for (Sdk::AdUnit unit : adUnits)
            line += " " + std::to_string(static_cast<int>(unit));
        journal->push_back(line);
    }
    void ValidateIntegration() override { journal->push_back("validateIntegration"); }
    void LoadBanner(Sdk::BannerSize, Sdk::BannerPosition position) override {
        journal->push_back(position == Sdk::BannerPosition::Bottom ? "loadBanner bottom"
                                                                   : "loadBanner top");
        bannerHandlersAtLoad = _events.bannerLoaded.HandlerCount();
    }
    void HideBanner() override { journal->push_back("hideBanner"); }
    void LoadInterstitial() override {
        journal->push_back("loadInterstitial");
        interstitialHandlersAtLoad = _events.interstitialClosed.HandlerCount();
    }
    bool IsInterstitialReady() override {
        journal->push_back("isInterstitialReady");
        return interstitialReady;
    }
    void ShowInterstitial() override { journal->push_back("showInterstitial"); }
    bool IsRewardedVideoAvailable() override {
        journal->push_back("isRewardedVideoAvailable");
        return rewardedAvailable;
    }
    void ShowRewardedVideo() override { journal->push_back("showRewardedVideo"); }
    void OnApplicationPause(bool paused) override {
        journal->push_back(paused ? "onApplicationPause true" : "onApplicationPause false");
    }
    Sdk::AdMediationEvents& Events() override { return _events; }

    Journal journal;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    // Handlers registered when the banner, and the first interstitial, were asked for.
    std::optional<std::size_t> bannerHandlersAtLoad;
    std::optional<std::size_t> interstitialHandlersAtLoad;

private:
    Sdk::AdMediationEvents _events;
};

// An analytics SDK that keeps every reported event and journals reports and sends.
class FakeAnalyticsReporter final : public Sdk::AnalyticsReporter {
public:
    struct Event {
        std::string name;
        Sdk::EventParameters parameters;
    };

    explicit FakeAnalyticsReporter(Journal journal = NewJournal()) : journal(std::move(journal)) {}

    void ReportEvent(const std::string& name, const Sdk::EventParameters& parameters) override {
        events.push_back({name, parameters});
        journal->push_back("report " + name);
    }
    void SendEventsBuffer() override { journal->push_back("send"); }

    Journal journal;
    std::vector<Event> events;
};

// An attribution SDK that journals "getInstance <key>" and "connect <key>".
class FakeAttribution final : public Sdk::AttributionSdk {
public:
    explicit FakeAttribution(Journal journal = NewJournal()) : journal(std::move(journal)) {}

    Sdk::AttributionClient& GetInstance(const std::string& apiKey) override {
        journal->push_back("getInstance " + apiKey);
        auto& client = _clients[apiKey];
        if (!client)
            client = std::make_unique<Client>(journal, apiKey);
        return *client;
    }

    Journal journal;

private:
    class Client final : public Sdk::AttributionClient {
    public:
        Client(Journal journal, std::string key)
            : _journal(std::move(journal)), _key(std::move(key)) {}
        void Connect() override { _journal->push_back("connect " + _key); }

    private:
        Journal _journal;
        std::string _key;
    };

    std::map<std::string, std::unique_ptr<Client>> _clients;
};

// A social SDK whose initialisation the test completes by hand (CompleteInit).
class FakeSocial final : public Sdk::SocialSdk {
public:
    explicit FakeSocial(Journal journal = NewJournal()) : journal(std::move(journal)) {}

    bool IsInitialized() override { return initialized; }
    void Init(InitCallback onInitComplete, HideGameCallback onHideGame,
              std::optional<std::string> authResponse) override {
        journal->push_back("init");
        hideHandlerGiven = static_cast<bool>(onHideGame);
        authResponseGiven = authResponse.has_value();
        _pending = std::move(onInitComplete);
    }
    void ActivateApp() override { journal->push_back("activateApp"); }

    // Ends the pending initialisation, successfully or not, and calls its handler.
    void CompleteInit(bool success) {
        initialized = success;
        auto callback = std::exchange(_pending, nullptr);
        if (callback)
            callback();
    }

    Journal journal;
    bool initialized = false;
    bool hideHandlerGiven = false;
    bool authResponseGiven = false;

private:
    InitCallback _pending;
};

}  // namespace AdsTests
