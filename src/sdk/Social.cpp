/*
 * Ties SocialSdk's static accessors to the installed-service holder, with an inert SDK as its
 * fallback type.
 */
#include "sdk/Social.h"

#include <utility>

#include "sdk/InstalledService.h"

namespace Sdk {

namespace {

class InertSocial final : public SocialSdk {
public:
    bool IsInitialized() override { return false; }
    // Both callbacks are dropped, so code waiting for onInitComplete hears nothing from this one.
    void Init(InitCallback /*onInitComplete*/, HideGameCallback /*onHideGame*/,
              std::optional<std::string> /*authResponse*/) override {}
    void ActivateApp() override {}
};

using Installed = InstalledService<SocialSdk, InertSocial>;

}  // namespace

SocialSdk& SocialSdk::Current() {
    return Installed::Current();
}

void SocialSdk::SetCurrent(std::shared_ptr<SocialSdk> sdk) {
    Installed::Install(std::move(sdk));
}

}  // namespace Sdk
