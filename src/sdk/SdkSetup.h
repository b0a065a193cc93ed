#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

// How the ad-mediation stand-in behaves (the --ads flag: comma-separated key=value).
struct AdsOptions {
    // ready: loads and shows; none: every load fails; fail: loads, every show fails.
    enum class Availability { Ready, None, Fail };

    Availability interstitial = Availability::Ready;
    Availability rewarded = Availability::Ready;
    // Whether a banner load succeeds.
    bool bannerOk = true;
    // Real time from a load request to its report, in seconds.
    double loadSeconds = 1;
    // How long an advertisement plays before it rewards or may be closed, in seconds.
    double adSeconds = 5;

    // Parses "interstitial=ready,rewarded=fail,load-seconds=0.5"; empty with `error` set for a
    // bad list. Keys left out keep their defaults; an empty list is all defaults.
    [[nodiscard]] static std::optional<AdsOptions> Parse(std::string_view list, std::string& error);
};

// Everything the run's SDK stand-ins are configured with.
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
