#include "analytics/FacebookInitializer.h"

#include <optional>

#include "framework/DebugLog.h"
#include "sdk/Social.h"

namespace Game {

void FacebookInitializer::Awake() {
    auto& social = Sdk::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The handler touches only the SDK, so it is safe even after this component is gone.
    social.Init(&FacebookInitializer::InitCallback, nullptr, std::nullopt);
}

void FacebookInitializer::InitCallback() {
    auto& social = Sdk::SocialSdk::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        Orbant::Framework::DebugLog::Log("Failed to Initialize the Facebook SDK");
    }
}

}  // namespace Game
