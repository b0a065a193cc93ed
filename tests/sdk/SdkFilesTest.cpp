/*
 * Checks how the SDKs are installed and removed as a set, and what they write to the call log and
 * the analytics file. Tests go through Install, reach an SDK by its Current accessor and then
 * compare whole files line by line. InstalledSdks pairs Install with Uninstall for the common
 * case, while tests about appending, flushing or removal make the two calls themselves. What is
 * installed is shared by the whole process, so a test has to uninstall before it ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/AdsTestRuntime.h"
#include "common/TestFiles.h"
#include "engine/objects/Time.h"
#include "sdk/AdMediation.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/LocalAnalytics.h"
#include "sdk/SdkSetup.h"
#include "sdk/Social.h"

namespace AdsTests {
namespace {

using Lines = std::vector<std::string>;

// The SDKs installed for one run, writing into a temporary folder.
struct InstalledSdks {
    // Both files go into this run's own temporary folder, whose name comes from the test. The
    // members are ready before the body runs, so the folder's path can be used here.
    explicit InstalledSdks(const std::string& name, bool offline = false) : folder(name) {
        Sdk::SdkOptions options;
        options.sdkCallsFile = folder.path() / "sdk-calls.jsonl";
        options.analyticsFile = folder.path() / "analytics.jsonl";
        options.offline = offline;
        Sdk::Install(options);
    }
    // Runs before the members are destroyed, so whatever Uninstall still writes finds its folder
    // in place.
    ~InstalledSdks() { Sdk::Uninstall(); }
    // A copy would uninstall a second time.
    InstalledSdks(const InstalledSdks&) = delete;
    InstalledSdks& operator=(const InstalledSdks&) = delete;

    // Can be read while the SDKs are still installed, because a logged call is in the file by the
    // time it returns.
    [[nodiscard]] Lines Calls() const {
        return TestSupport::ReadLines(folder.path() / "sdk-calls.jsonl");
    }
    [[nodiscard]] Lines Analytics() const {
        return TestSupport::ReadLines(folder.path() / "analytics.jsonl");
    }

    AdsTestRuntime rt;
    TestSupport::TempFolder folder;
};

TEST(SdkCallLog, RecordsEveryCallWithTheKeysMasked) {
    InstalledSdks sdks("calls");
    auto& ads = Sdk::AdMediationAgent::Current();
    // The log keeps the first four characters of this key and puts an ellipsis for the rest. The
    // three-character key further down is replaced entirely, since four characters would give all
    // of it away.
    ads.Init("1b2c3d4e5", {Sdk::AdUnit::RewardedVideo, Sdk::AdUnit::Banner});
    ads.ValidateIntegration();
    ads.LoadBanner(Sdk::BannerSize::Standard, Sdk::BannerPosition::Bottom);
    ads.LoadInterstitial();
    (void)ads.IsInterstitialReady();
    ads.OnApplicationPause(true);
    Sdk::AttributionSdk::Current().GetInstance("TNJ-0123456789").Connect();
    Sdk::AttributionSdk::Current().GetInstance("abc").Connect();
    auto& social = Sdk::SocialSdk::Current();
    (void)social.IsInitialized();
    social.Init([] {}, nullptr, std::nullopt);
    social.ActivateApp();

    // The full list is compared, so an extra or reordered line fails too. Queries are logged with
    // their result, and both are false because no frame has run to finish the load or the init.
    EXPECT_EQ(
        sdks.Calls(),
        (Lines{
            R"({"sdk":"ads","call":"init","appKey":"1b2c…","adUnits":["rewardedVideo","banner"]})",
            R"({"sdk":"ads","call":"validateIntegration"})",
            R"({"sdk":"ads","call":"loadBanner","size":"standard","position":"bottom"})",
            R"({"sdk":"ads","call":"loadInterstitial"})",
            R"({"sdk":"ads","call":"isInterstitialReady","result":false})",
            R"({"sdk":"ads","call":"onApplicationPause","paused":true})",
            R"({"sdk":"attribution","call":"getInstance","apiKey":"TNJ-…"})",
            R"({"sdk":"attribution","call":"connect"})",
            R"({"sdk":"attribution","call":"getInstance","apiKey":"…"})",
            R"({"sdk":"attribution","call":"connect"})",
            R"({"sdk":"social","call":"isInitialized","result":false})",
            R"({"sdk":"social","call":"init"})",
            R"({"sdk":"social","call":"activateApp"})",
        }));
}

TEST(SdkCallLog, AppendsToAnExistingFile) {
    TestSupport::TempFolder folder("append");
    {
        // The inner scope closes the stream, which puts the earlier line on disk before the SDKs
        // open the same file.
        std::ofstream earlier(folder.path() / "sdk-calls.jsonl");
        earlier << R"({"sdk":"social","call":"init"})" << '\n';
    }
    AdsTestRuntime rt;
    Sdk::SdkOptions options;
    options.sdkCallsFile = folder.path() / "sdk-calls.jsonl";
    Sdk::Install(options);
    Sdk::SocialSdk::Current().ActivateApp();
    Sdk::Uninstall();
    EXPECT_EQ(
        TestSupport::ReadLines(folder.path() / "sdk-calls.jsonl"),
        (Lines{R"({"sdk":"social","call":"init"})", R"({"sdk":"social","call":"activateApp"})"}));
}

TEST(LocalAnalytics, WritesBufferedEventsWhenTheBufferIsSent) {
    InstalledSdks sdks("analytics");
    auto& analytics = Sdk::AnalyticsReporter::Current();
    Sdk::EventParameters parameters;
    parameters.Set("level", 1);
    analytics.ReportEvent("level_start", parameters);
    // The same object is cleared and filled again while the first event is still buffered. That
    // event must keep its level of 1, so the buffer cannot refer back to this object.
    parameters.Clear();
    parameters.Set("ad_type", "REWARDED");
    parameters.Set("placement", "OnLevelSkip");
    parameters.Set("result", "not_available");
    parameters.Set("connection", false);
    analytics.ReportEvent("video_ads_available", parameters);
    // Reporting alone writes nothing; the lines appear once the buffer is sent.
    EXPECT_TRUE(sdks.Analytics().empty());

    analytics.SendEventsBuffer();
    EXPECT_EQ(
        sdks.Analytics(),
        (Lines{
            R"({"event":"level_start","params":{"level":1}})",
            R"({"event":"video_ads_available","params":{"ad_type":"REWARDED","placement":"OnLevelSkip","result":"not_available","connection":false}})"}));
    // The analytics SDK writes only its own file.
    EXPECT_TRUE(sdks.Calls().empty());
}

TEST(LocalAnalytics, SendsWhatIsStillBufferedWhenUninstalled) {
    TestSupport::TempFolder folder("uninstall");
    AdsTestRuntime rt;
    Sdk::SdkOptions options;
    options.analyticsFile = folder.path() / "analytics.jsonl";
    Sdk::Install(options);
    Sdk::EventParameters parameters;
    parameters.Set("level", 3);
    Sdk::AnalyticsReporter::Current().ReportEvent("level_fail", parameters);
    // SendEventsBuffer is not called here, so the line below can come only from Uninstall.
    Sdk::Uninstall();
    EXPECT_EQ(TestSupport::ReadLines(folder.path() / "analytics.jsonl"),
              Lines{R"({"event":"level_fail","params":{"level":3}})"});
}

TEST(SdkCallLog, UnwritableFileIsReportedOnceAndTheGameGoesOn) {
    TestSupport::TempFolder folder("unwritable");
    // A folder stands where the file should be.
    const auto path = folder.path() / "sdk-calls.jsonl";
    // A directory at that path makes opening it for appending fail.
    std::filesystem::create_directories(path);
    AdsTestRuntime rt;
    Sdk::SdkOptions options;
    options.sdkCallsFile = path;
    Sdk::Install(options);
    // Capturing starts after Install and ends before Uninstall, so the text compared is what the
    // two calls printed. Two failed writes must give one message.
    testing::internal::CaptureStderr();
    Sdk::SocialSdk::Current().ActivateApp();
    Sdk::SocialSdk::Current().ActivateApp();
    const std::string errors = testing::internal::GetCapturedStderr();
    Sdk::Uninstall();
    EXPECT_EQ(errors, path.string() + ": cannot open for appending\n");
}

TEST(EventParameters, SettingAKeyAgainKeepsItsPlace) {
    Sdk::EventParameters parameters;
    parameters.Set("a", 1);
    parameters.Set("b", "text");
    // Replaces the number 1 with true. The value and its type change, but "a" still comes before
    // "b" in the output.
    parameters.Set("a", true);
    EXPECT_EQ(Sdk::LocalAnalytics::ToJson("e", parameters).dump(),
              R"({"event":"e","params":{"a":true,"b":"text"}})");
}

TEST(SdkSetup, OfflineRunReportsNoNetwork) {
    {
        // Shows that the network counts as reachable without the offline option. The scope ends
        // this runtime before InstalledSdks creates its own.
        AdsTestRuntime rt;
        EXPECT_NE(Engine::Application::internetReachability(),
                  Engine::Application::NetworkReachability::NotReachable);
    }
    InstalledSdks sdks("offline", true);
    EXPECT_EQ(Engine::Application::internetReachability(),
              Engine::Application::NetworkReachability::NotReachable);
}

TEST(SdkSetup, InstalledAdsRunOnTheFrameTicks) {
    AdsTestRuntime rt;
    Sdk::SdkOptions options;
    // Half a second is 30 frames at 60 a second, the number run below.
    options.ads.loadSeconds = 0.5;
    Sdk::Install(options);
    auto& ads = Sdk::AdMediationAgent::Current();
    int readyReports = 0;
    ads.Events().interstitialReady.Add([&] { ++readyReports; });
    ads.LoadInterstitial();
    rt.Frames(30);
    EXPECT_EQ(readyReports, 1);
    EXPECT_TRUE(ads.IsInterstitialReady());
    Sdk::Uninstall();
}

TEST(SdkSetup, UninstallPutsTheIdleSdksBack) {
    AdsTestRuntime rt;
    {
        TestSupport::TempFolder folder("idle");
        Sdk::SdkOptions options;
        options.sdkCallsFile = folder.path() / "sdk-calls.jsonl";
        Sdk::Install(options);
        Sdk::Uninstall();
        // Made after Uninstall, these calls reach the idle SDKs, which accept them without
        // logging, so the file has no lines.
        Sdk::AdMediationAgent::Current().LoadInterstitial();
        Sdk::SocialSdk::Current().ActivateApp();
        EXPECT_TRUE(TestSupport::ReadLines(options.sdkCallsFile).empty());
    }
    // The load requested above had no effect on the idle SDK.
    EXPECT_FALSE(Sdk::AdMediationAgent::Current().IsInterstitialReady());
    EXPECT_FALSE(Sdk::SocialSdk::Current().IsInitialized());
}

}  // namespace
}  // namespace AdsTests
