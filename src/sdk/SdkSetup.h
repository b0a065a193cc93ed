#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

// How the ad-mediation stand-in behaves (the --ads flag: comma-separated key=value).
struct AdsOptions {
    enum class Availability { Ready, None, Fail };

    Availability interstitial = Availability::Ready;
    Availability rewarded = Availability::Ready;
    bool bannerOk = true;
    double loadSeconds = 1;
    double adSeconds = 5;

    // Parses "interstitial=ready,rewarded=fail,load-seconds=0.5"; empty with `error` set for a
    // bad list.
    static std::optional<AdsOptions> Parse(std::string_view list, std::string& error);
};

struct SdkOptions {
    AdsOptions ads;
    // The device reports no reachable network.
    bool offline = false;
    // The social SDK's initialisation succeeds.
    bool socialOk = true;
    // Where the analytics stand-in appends its JSON lines.
    std::filesystem::path analyticsFile;
    // Where the calls on the ads, attribution and social stand-ins are recorded.
    std::filesystem::path sdkCallsFile;
};

// Creates this run's SDK stand-ins (each SDK's single instance) with the running engine, and
// removes them again. Install before the start scene loads; Uninstall after the tree is gone.
void Install(const SdkOptions& options);
void Uninstall();

}  // namespace Sdk
