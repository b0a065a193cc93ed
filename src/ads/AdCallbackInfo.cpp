/*
 * Turns an advertisement type into text.
 */
#include "ads/AdCallbackInfo.h"

namespace Orbant::Ads {

std::string ToString(AdCallbackInfo::AdType type) {
    switch (type) {
        case AdCallbackInfo::AdType::BANNER:
            return "BANNER";
        case AdCallbackInfo::AdType::INTERSTITIAL:
            return "INTERSTITIAL";
        case AdCallbackInfo::AdType::REWARDED:
            return "REWARDED";
    }
    // Reached only by a value outside the enumerators: 7 cast to the type gives "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace Orbant::Ads
