#include "sdk/Social.h"

#include <utility>

namespace Sdk {

namespace {

class InertSocial final : public SocialSdk {
public:
    bool IsInitialized() override { return false; }
    void Init(InitCallback /*onInitComplete*/, HideGameCallback /*onHideGame*/,
              std::optional<std::string> /*authResponse*/) override {}
    void ActivateApp() override {}
};

std::shared_ptr<SocialSdk>& Installed() {
    static std::shared_ptr<SocialSdk> sdk;
    return sdk;
}

}  // namespace

SocialSdk& SocialSdk::Current() {
    auto& installed = Installed();
    if (!installed)
        installed = std::make_shared<InertSocial>();
    return *installed;
}

void SocialSdk::SetCurrent(std::shared_ptr<SocialSdk> sdk) {
    Installed() = std::move(sdk);
}

}  // namespace Sdk
