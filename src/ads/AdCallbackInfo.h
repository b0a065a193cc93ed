#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Orbant::Ads {

// The record every advertisement notice carries. A new record is made for every notice and
// never changed after it has been notified.
struct AdCallbackInfo {
    enum class AdType : std::int32_t { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2 };

    AdType adType = AdType::BANNER;
    std::string result;
    std::string placement;
};

// The result of an availability check that found no advertisement to show.
inline constexpr const char* kNotAvailableResult = "not_available";
// The result of a start attempt whose advertisement could not be played.
inline constexpr const char* kFailedResult = "failed";

// The placement of the rewarded video the skip-level button plays.
inline constexpr const char* kLevelSkipPlacement = "OnLevelSkip";
// The placement of the rewarded video a paid hint plays: watched, it shows the hint and skips
// nothing.
inline constexpr const char* kHintPlacement = "hint";

// Notices travel as shared records: a channel keeps the last one as its value.
using AdCallbackInfoPtr = std::shared_ptr<const AdCallbackInfo>;

// "BANNER", "INTERSTITIAL" or "REWARDED".
[[nodiscard]] std::string ToString(AdCallbackInfo::AdType type);

}  // namespace Orbant::Ads
