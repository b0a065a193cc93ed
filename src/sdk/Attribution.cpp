/*
 * Gives access to the attribution SDK in use, with a stand-by that ignores calls.
 */
#include "sdk/Attribution.h"

#include <utility>

#include "sdk/InstalledService.h"

namespace Sdk {

namespace {

// One object is both SDK and client, so GetInstance can return itself for whatever key it gets.
class IgnoringAttribution final : public AttributionSdk, private AttributionClient {
public:
    AttributionClient& GetInstance(const std::string& /*apiKey*/) override { return *this; }

private:
    void Connect() override {}
};

using Installed = InstalledService<AttributionSdk, IgnoringAttribution>;

}  // namespace

AttributionSdk& AttributionSdk::Current() {
    return Installed::Current();
}

void AttributionSdk::SetCurrent(std::shared_ptr<AttributionSdk> sdk) {
    Installed::Install(std::move(sdk));
}

}  // namespace Sdk
