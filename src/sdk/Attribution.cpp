#include "sdk/Attribution.h"

#include <utility>

namespace Sdk {

namespace {

class IgnoringAttribution final : public AttributionSdk, private AttributionClient {
public:
    AttributionClient& GetInstance(const std::string& /*apiKey*/) override { return *this; }

private:
    void Connect() override {}
};

std::shared_ptr<AttributionSdk>& Installed() {
    static std::shared_ptr<AttributionSdk> sdk;
    return sdk;
}

}  // namespace

AttributionSdk& AttributionSdk::Current() {
    auto& installed = Installed();
    if (!installed)
        installed = std::make_shared<IgnoringAttribution>();
    return *installed;
}

void AttributionSdk::SetCurrent(std::shared_ptr<AttributionSdk> sdk) {
    Installed() = std::move(sdk);
}

}  // namespace Sdk
