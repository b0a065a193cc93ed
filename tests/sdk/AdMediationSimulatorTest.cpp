/*
 * Checks in simulated time when the ad simulator and the local social SDK report results, and what
 * the simulator draws and captures. A test builds a SimulatorWorld from an option list, calls the
 * simulator, runs frames up to a chosen number and compares the journal of "name@frame" strings.
 * The expected numbers assume 60 frames to the second, counted from 0 when the world is built, so
 * a changed frame rate shifts them. Load and refusal cases are table rows fed to one parameterized
 * body each, while shows, layering, banner and detach have tests of their own. The social tests
 * use the runtime directly and count completions instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/AdsTestRuntime.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/input/Input.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "sdk/AdMediationSimulator.h"
#include "sdk/LocalSocial.h"

namespace AdsTests {
namespace {

using Sdk::AdMediationSimulator;

// The ad-mediation simulator on a headless runtime, with every event it raises journalled
// together with the frame it came in.
struct SimulatorWorld {
    // Builds the simulator from the option list and subscribes to its events before a test makes
    // any request. The listeners hold a pointer to this object, so a world has to stay where it
    // was built.
    explicit SimulatorWorld(const std::string& list) {
        std::string error;
        auto options = Sdk::AdsOptions::Parse(list, error);
        // A constructor cannot use the ASSERT macros, which return from the function, so a bad
        // list is recorded as a failure here and the default options below let construction
        // finish.
        EXPECT_TRUE(options.has_value()) << error;
        simulator =
            std::make_shared<AdMediationSimulator>(options.value_or(Sdk::AdsOptions{}), nullptr);
        simulator->Attach();
        auto& e = simulator->Events();
        Listen(e.bannerLoaded, "bannerLoaded");
        Listen(e.bannerLoadFailed, "bannerLoadFailed");
        Listen(e.bannerClicked, "bannerClicked");
        Listen(e.interstitialReady, "interstitialReady");
        Listen(e.interstitialLoadFailed, "interstitialLoadFailed");
        Listen(e.interstitialShowSucceeded, "interstitialShowSucceeded");
        Listen(e.interstitialShowFailed, "interstitialShowFailed");
        Listen(e.interstitialClicked, "interstitialClicked");
        Listen(e.interstitialOpened, "interstitialOpened");
        Listen(e.interstitialClosed, "interstitialClosed");
        Listen(e.rewardedVideoOpened, "rewardedVideoOpened");
        Listen(e.rewardedVideoClicked, "rewardedVideoClicked");
        Listen(e.rewardedVideoClosed, "rewardedVideoClosed");
        Listen(e.rewardedVideoStarted, "rewardedVideoStarted");
        Listen(e.rewardedVideoEnded, "rewardedVideoEnded");
        Listen(e.rewardedVideoRewarded, "rewardedVideoRewarded");
        Listen(e.rewardedVideoShowFailed, "rewardedVideoShowFailed");
        // This event carries a bool, and Listen would drop it, so the two states are journalled
        // under separate names.
        e.rewardedVideoAvailabilityChanged.Add([this](bool available) {
            Note(available ? "rewardedVideoAvailable" : "rewardedVideoUnavailable");
        });
        // Polls the button the way game code would. A press on a covering ad must leave this count
        // alone, and a press after the ad has gone must raise it.
        gamePresses = Engine::EveryUpdate([this] {
            if (Engine::Input::GetMouseButtonDown(0))
                ++pressesSeenByGame;
        });
    }

    // Accepts an event of any signature, because the journal keeps the name and ignores the
    // arguments. The name is copied into the handler, which outlives this call.
    template <class... Args>
    void Listen(Sdk::SdkEvent<Args...>& event, std::string name) {
        event.Add([this, name](Args...) { Note(name); });
    }
    void Note(const std::string& name) {
        // An interstitial that becomes ready in frame 30 is journalled as "interstitialReady@30",
        // so one string comparison checks both what happened and when.
        events.push_back(name + "@" + std::to_string(Engine::Time::frameCount()));
    }

    // Runs frames until the given frame number has run.
    void RunTo(long long frame) {
        // A frame number already reached runs nothing, so RunTo(0) on a new world leaves it
        // untouched.
        while (Engine::Time::frameCount() < frame)
            rt.runtime.Frame();
    }

    // Presses and releases at the centre of an active button (two frames); false when no
    // button of that name is active.
    bool Tap(const std::string& id) {
        Engine::Button* button = Engine::FindActiveButton(id);
        if (button == nullptr)
            return false;
        // The position is read once, before any frame runs, so press and release land on the same
        // point.
        const Engine::Vector2 at = button->ScreenCenter();
        rt.runtime.pointer().Press(at);
        rt.runtime.Frame();
        // The release needs a frame of its own, and the click is reported in that one: a tap
        // started after frame 2 presses in frame 3 and is journalled as "@4".
        rt.runtime.pointer().Release(at);
        rt.runtime.Frame();
        // True means that a button was found and tapped, not that anything reacted, so callers
        // check the journal as well.
        return true;
    }

    [[nodiscard]] static bool Active(const std::string& id) {
        return Engine::FindActiveButton(id) != nullptr;
    }
    [[nodiscard]] bool Captured() { return rt.runtime.pointer().capturedByOverlay(); }

    // The texts drawn now, in drawing order.
    [[nodiscard]] static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        // Later commands are painted over earlier ones, so a text's index in the result tells what
        // covers what. The layering tests depend on this order being kept.
        for (const auto& command : Engine::BuildDrawList().commands) {
            if (command.kind == Engine::DrawCommand::Kind::Text)
                texts.push_back(command.text);
        }
        return texts;
    }
    [[nodiscard]] static bool Drawn(const std::string& text) {
        auto texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Declared first so that the runtime exists before the simulator attaches and is destroyed
    // after it.
    AdsTestRuntime rt;
    std::shared_ptr<AdMediationSimulator> simulator;
    std::vector<std::string> events;
    Orbant::Framework::DisposablePtr gamePresses;
    int pressesSeenByGame = 0;
};

using Events = std::vector<std::string>;

// --- Loads ------------------------------------------------------------------------------

struct LoadCase {
    // Becomes part of the test's name, so it must be unique in its table and use letters, digits
    // and underscores only, as GoogleTest requires.
    const char* name;
    // Option list for AdsOptions::Parse; an empty one leaves the defaults.
    const char* list;
    std::function<void(AdMediationSimulator&)> request;
    std::string event;
    // Frame in which the event is due: seconds times 60, so 0.5 seconds gives 30. It is at least
    // 1, since results do not arrive inside the call.
    long long frame;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failure messages instead of its raw bytes.
void PrintTo(const LoadCase& row, std::ostream* out) {
    *out << row.name;
}

class AdMediationSimulatorLoad : public testing::TestWithParam<LoadCase> {};

// Brackets the due frame from both sides. For a row due in frame 30 the journal must be empty
// right after the call and still empty after frame 29.
TEST_P(AdMediationSimulatorLoad, ReportsLoadSecondsLaterAndNeverInsideTheCall) {
    const LoadCase& row = GetParam();
    SimulatorWorld world(row.list);
    row.request(*world.simulator);
    EXPECT_TRUE(world.events.empty());
    world.RunTo(row.frame - 1);
    EXPECT_TRUE(world.events.empty());
    // Two frames past the due one, so a report that came twice would show up as an extra entry.
    world.RunTo(row.frame + 2);
    EXPECT_EQ(world.events, Events{row.event + "@" + std::to_string(row.frame)});
}

void LoadBanner(AdMediationSimulator& ads) {
    ads.LoadBanner(Sdk::BannerSize::Standard, Sdk::BannerPosition::Bottom);
}
void LoadInterstitial(AdMediationSimulator& ads) {
    ads.LoadInterstitial();
}
// Names all three ad units, yet the rows using it expect a single rewarded video event: rewarded
// video loads by itself after Init, while the interstitial and the banner wait for their own load
// call.
void Init(AdMediationSimulator& ads) {
    ads.Init("key", {Sdk::AdUnit::RewardedVideo, Sdk::AdUnit::Interstitial, Sdk::AdUnit::Banner});
}

// In "fail" mode an interstitial still loads, and the refusal table below covers its failing show;
// a banner in that mode fails at the load. With zero seconds the result still waits for the next
// frame, hence frame 1 and not 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, AdMediationSimulatorLoad,
    testing::Values(
        LoadCase{"BannerLoads", "load-seconds=0.5", LoadBanner, "bannerLoaded", 30},
        LoadCase{"BannerFails", "banner=fail,load-seconds=0.5", LoadBanner, "bannerLoadFailed", 30},
        LoadCase{"InterstitialLoads", "load-seconds=0.5", LoadInterstitial, "interstitialReady",
                 30},
        LoadCase{"InterstitialNone", "interstitial=none,load-seconds=0.5", LoadInterstitial,
                 "interstitialLoadFailed", 30},
        LoadCase{"InterstitialFailModeStillLoads", "interstitial=fail,load-seconds=0.5",
                 LoadInterstitial, "interstitialReady", 30},
        LoadCase{"RewardedLoadsByItselfFromInit", "load-seconds=0.5", Init,
                 "rewardedVideoAvailable", 30},
        LoadCase{"RewardedNoneReportsUnavailable", "rewarded=none,load-seconds=0.5", Init,
                 "rewardedVideoUnavailable", 30},
        LoadCase{"DefaultLoadTakesOneSecond", "", LoadInterstitial, "interstitialReady", 60},
        LoadCase{"ZeroSecondsBannerComesNextFrame", "load-seconds=0", LoadBanner, "bannerLoaded",
                 1},
        LoadCase{"ZeroSecondsInterstitialComesNextFrame", "load-seconds=0", LoadInterstitial,
                 "interstitialReady", 1}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// --- Shows ------------------------------------------------------------------------------

TEST(AdMediationSimulator, InterstitialCoversTheScreenAndClosesOnlyAfterAdSeconds) {
    // Timeline: ready in frame 1, shown in frame 2, ad clicked in frame 4, close offered in frame
    // 62, closed in frame 64.
    SimulatorWorld world("load-seconds=0,ad-seconds=1");
    world.simulator->LoadInterstitial();
    world.RunTo(1);
    ASSERT_TRUE(world.simulator->IsInterstitialReady());
    // Drops the "interstitialReady@1" entry so that the comparisons below see the show's events
    // alone.
    world.events.clear();

    world.simulator->ShowInterstitial();
    EXPECT_TRUE(world.events.empty());
    world.RunTo(2);
    EXPECT_EQ(world.events, (Events{"interstitialShowSucceeded@2", "interstitialOpened@2"}));
    // Showing uses up the loaded interstitial, so another show needs another load.
    EXPECT_FALSE(world.simulator->IsInterstitialReady());
    EXPECT_TRUE(world.Captured());
    EXPECT_TRUE(SimulatorWorld::Drawn("Advertisement"));
    EXPECT_TRUE(SimulatorWorld::Drawn("Closes in 1"));
    EXPECT_FALSE(SimulatorWorld::Active("ad-close"));

    // Taps the ad in frames 3 and 4. The press reaches the ad but not the game's counter, which is
    // what the captured pointer is for.
    ASSERT_TRUE(world.Tap("ad-click"));
    EXPECT_EQ(world.events.back(), "interstitialClicked@4");
    EXPECT_EQ(world.pressesSeenByGame, 0);

    // One second of real time after the start, in frame 62.
    world.RunTo(61);
    // The ad started in frame 2 and runs 60 frames, so frame 61 is the last one without a close
    // button.
    EXPECT_FALSE(SimulatorWorld::Active("ad-close"));
    world.RunTo(62);
    EXPECT_TRUE(SimulatorWorld::Active("ad-close"));
    // Big enough for a fingertip both ways.
    const Engine::Button* close = Engine::FindActiveButton("ad-close");
    ASSERT_NE(close, nullptr);
    EXPECT_GE(close->size.x, 48);
    EXPECT_GE(close->size.y, 48);
    // Frames 63 and 64. The journal gets the close on the release, and the card, its buttons and
    // the capture are gone by the time Tap returns.
    ASSERT_TRUE(world.Tap("ad-close"));
    EXPECT_EQ(world.events.back(), "interstitialClosed@64");
    EXPECT_FALSE(world.Captured());
    EXPECT_FALSE(SimulatorWorld::Active("ad-click"));
    EXPECT_FALSE(SimulatorWorld::Drawn("Advertisement"));

    // The pointer is the game's again.
    world.rt.runtime.pointer().Press({270, 480});
    world.rt.runtime.Frame();
    EXPECT_EQ(world.pressesSeenByGame, 1);
}

// Timeline: available in frame 30, opened in frame 31, rewarded in frame 151 (120 frames for two
// seconds), closed in frame 153, available again in frame 183.
TEST(AdMediationSimulator, RewardedVideoRewardsAtAdSecondsThenOffersTheClose) {
    SimulatorWorld world("load-seconds=0.5,ad-seconds=2");
    Init(*world.simulator);
    world.RunTo(30);
    ASSERT_TRUE(world.simulator->IsRewardedVideoAvailable());
    world.events.clear();

    world.simulator->ShowRewardedVideo();
    world.RunTo(31);
    // Opening reports the video as unavailable in the same frame, after opened and started. The
    // comparison fixes that order.
    EXPECT_EQ(world.events, (Events{"rewardedVideoOpened@31", "rewardedVideoStarted@31",
                                    "rewardedVideoUnavailable@31"}));
    EXPECT_FALSE(world.simulator->IsRewardedVideoAvailable());
    EXPECT_TRUE(world.Captured());
    EXPECT_TRUE(SimulatorWorld::Drawn("Reward in 2"));
    // Sixty frames after the start in frame 31, so one of the two seconds is left on the
    // countdown.
    world.RunTo(91);
    EXPECT_TRUE(SimulatorWorld::Drawn("Reward in 1"));

    world.RunTo(150);
    EXPECT_FALSE(SimulatorWorld::Active("ad-close"));
    world.RunTo(151);
    // The journal still holds the opening events, so just the last two entries are compared. The
    // reward comes before the end and does not wait for the close.
    EXPECT_EQ(std::vector<std::string>(world.events.end() - 2, world.events.end()),
              (Events{"rewardedVideoRewarded@151", "rewardedVideoEnded@151"}));
    EXPECT_TRUE(SimulatorWorld::Active("ad-close"));

    ASSERT_TRUE(world.Tap("ad-close"));
    EXPECT_EQ(world.events.back(), "rewardedVideoClosed@153");
    EXPECT_FALSE(world.Captured());
    // The next video loads load-seconds after the close.
    world.RunTo(182);
    EXPECT_FALSE(world.simulator->IsRewardedVideoAvailable());
    world.RunTo(183);
    EXPECT_EQ(world.events.back(), "rewardedVideoAvailable@183");
    EXPECT_TRUE(world.simulator->IsRewardedVideoAvailable());
}

struct RefusalCase {
    const char* name;
    const char* list;
    // Runs in frame 0 and brings the simulator into the state in which the show must be refused.
    std::function<void(AdMediationSimulator&)> prepare;
    std::function<void(AdMediationSimulator&)> show;
    std::string event;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.name;
}

class AdMediationSimulatorRefusal : public testing::TestWithParam<RefusalCase> {};

// A refused show reports its failure one frame later and leaves the pointer as it was.
TEST_P(AdMediationSimulatorRefusal, ReportsShowFailedInTheNextFrame) {
    const RefusalCase& row = GetParam();
    SimulatorWorld world(row.list);
    row.prepare(*world.simulator);
    // Five frames let zero-second loads finish and a show queued by the preparation begin.
    world.RunTo(5);
    // Compared rather than expected to be false, because in the row with a rewarded video playing
    // the pointer is already taken.
    const bool capturedBefore = world.Captured();
    world.events.clear();

    row.show(*world.simulator);
    EXPECT_TRUE(world.events.empty());
    world.RunTo(6);
    EXPECT_EQ(world.events, Events{row.event + "@6"});
    EXPECT_EQ(world.Captured(), capturedBefore);
}

void ShowInterstitial(AdMediationSimulator& ads) {
    ads.ShowInterstitial();
}
void ShowRewarded(AdMediationSimulator& ads) {
    ads.ShowRewardedVideo();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AdMediationSimulatorRefusal,
    testing::Values(RefusalCase{"InterstitialNotLoaded", "load-seconds=0", [](auto&) {},
                                ShowInterstitial, "interstitialShowFailed"},
                    RefusalCase{"InterstitialFailMode", "interstitial=fail,load-seconds=0",
                                LoadInterstitial, ShowInterstitial, "interstitialShowFailed"},
                    RefusalCase{"RewardedNoneMode", "rewarded=none,load-seconds=0", Init,
                                ShowRewarded, "rewardedVideoShowFailed"},
                    RefusalCase{"RewardedFailMode", "rewarded=fail,load-seconds=0", Init,
                                ShowRewarded, "rewardedVideoShowFailed"},
                    RefusalCase{"InterstitialWhileRewardedPlays", "load-seconds=0",
                                [](AdMediationSimulator& ads) {
                                    Init(ads);
                                    // Loaded as well, so that the refusal is due to the playing
                                    // video and not to a missing interstitial.
                                    ads.LoadInterstitial();
                                    // The video becomes available a frame after Init, so showing
                                    // it has to be put off until then.
                                    Engine::NextFrame([&ads] { ads.ShowRewardedVideo(); });
                                },
                                ShowInterstitial, "interstitialShowFailed"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(AdMediationSimulator, CardStaysOverScreensBuiltWhileItPlays) {
    SimulatorWorld world("load-seconds=0");
    world.simulator->LoadInterstitial();
    world.RunTo(1);
    world.simulator->ShowInterstitial();
    world.RunTo(2);

    // A new level's screen, built while the advertisement plays.
    auto& screen = Engine::CreateGameObject("LaterScreen");
    // This root is created after the card's, so creation order alone would draw it on top.
    screen.AddComponent<Engine::UIRoot>();
    screen.AddComponent<Engine::TextShape>().text = "Later screen";
    world.RunTo(3);

    const auto texts = SimulatorWorld::Texts();
    const auto later = std::find(texts.begin(), texts.end(), "Later screen");
    const auto card = std::find(texts.begin(), texts.end(), "Advertisement");
    // Both texts must be found first, since comparing positions says nothing when one of them is
    // the end iterator.
    ASSERT_NE(later, texts.end());
    ASSERT_NE(card, texts.end());
    EXPECT_LT(later, card);
    ASSERT_TRUE(world.Tap("ad-click"));
    EXPECT_EQ(world.events.back(), "interstitialClicked@5");
}

TEST(AdMediationSimulator, BannerIsAStripAtTheBottomThatReportsClicks) {
    SimulatorWorld world("load-seconds=0");
    LoadBanner(*world.simulator);
    world.RunTo(1);
    Engine::Button* banner = Engine::FindActiveButton("banner");
    ASSERT_NE(banner, nullptr);
    // Screen y grows downwards. Half the height either side of the centre gives the edges, and
    // both must lie between 900 and 960.
    EXPECT_GE(banner->ScreenCenter().y - banner->size.y / 2, 900.0f);
    EXPECT_LE(banner->ScreenCenter().y + banner->size.y / 2, 960.0f);
    // Unlike the full-screen card, the banner is an ordinary button and not part of the overlay.
    EXPECT_FALSE(banner->overlay);
    EXPECT_TRUE(SimulatorWorld::Drawn("Banner ad"));

    ASSERT_TRUE(world.Tap("banner"));
    EXPECT_EQ(world.events.back(), "bannerClicked@3");
    world.simulator->HideBanner();
    // No frame runs in between, so hiding must take effect inside the call.
    EXPECT_FALSE(SimulatorWorld::Active("banner"));
}

// The game's screens are built after the stand-in and the banner loads later still: a screen
// that dims the game is drawn over the banner all the same, and the banner keeps working.
TEST(AdMediationSimulator, BannerIsDrawnUnderTheGamesScreens) {
    SimulatorWorld world("load-seconds=0");
    auto& screen = Engine::CreateGameObject("WinScreen");
    screen.AddComponent<Engine::UIRoot>();
    screen.AddComponent<Engine::TextShape>().text = "Dimmed";
    LoadBanner(*world.simulator);
    // The banner appears in frame 1, after the screen was built, and must still come earlier in
    // the drawing order.
    world.RunTo(1);

    const auto texts = SimulatorWorld::Texts();
    const auto banner = std::find(texts.begin(), texts.end(), "Banner ad");
    const auto dimmed = std::find(texts.begin(), texts.end(), "Dimmed");
    ASSERT_NE(banner, texts.end());
    ASSERT_NE(dimmed, texts.end());
    EXPECT_LT(banner, dimmed);
    ASSERT_TRUE(world.Tap("banner"));
    EXPECT_EQ(world.events.back(), "bannerClicked@3");

    // Hidden and loaded again, it still stands under the screen.
    world.simulator->HideBanner();
    world.RunTo(4);
    const auto hidden = SimulatorWorld::Texts();
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "Banner ad"), 0);
    LoadBanner(*world.simulator);
    world.RunTo(5);
    const auto again = SimulatorWorld::Texts();
    // A banner that failed to come back would give the end iterator, which is not less than any
    // position, so the check fails in that case too.
    EXPECT_LT(std::find(again.begin(), again.end(), "Banner ad"),
              std::find(again.begin(), again.end(), "Dimmed"));
}

TEST(AdMediationSimulator, DetachRemovesTheCardAndGivesThePointerBack) {
    SimulatorWorld world("load-seconds=0");
    world.simulator->LoadInterstitial();
    world.RunTo(1);
    world.simulator->ShowInterstitial();
    world.RunTo(2);
    ASSERT_TRUE(world.Captured());
    // Detached in the middle of an ad, with no frame run afterwards, so the cleanup has to be
    // complete when the call returns.
    world.simulator->Detach();
    EXPECT_FALSE(world.Captured());
    EXPECT_FALSE(SimulatorWorld::Active("ad-click"));
}

// --- Social SDK -------------------------------------------------------------------------

class LocalSocialInit : public testing::TestWithParam<Sdk::LocalSocial::InitOutcome> {};

// The completion callback runs for both outcomes, so it says that Init has finished, not that it
// worked. IsInitialized tells the two apart.
TEST_P(LocalSocialInit, CompletesInTheFrameAfterItWasAskedFor) {
    AdsTestRuntime rt;
    Sdk::LocalSocial social(GetParam(), nullptr);
    int completions = 0;
    social.Init([&] { ++completions; }, nullptr, std::nullopt);
    EXPECT_EQ(completions, 0);
    rt.Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(social.IsInitialized(), GetParam() == Sdk::LocalSocial::InitOutcome::Succeeds);
    // Three more frames show that the callback is not repeated.
    rt.Frames(3);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LocalSocialInit,
                         testing::Values(Sdk::LocalSocial::InitOutcome::Succeeds,
                                         Sdk::LocalSocial::InitOutcome::Fails),
                         [](const testing::TestParamInfo<Sdk::LocalSocial::InitOutcome>& info) {
                             return info.param == Sdk::LocalSocial::InitOutcome::Succeeds
                                        ? std::string("Succeeds")
                                        : std::string("Fails");
                         });

}  // namespace
}  // namespace AdsTests
