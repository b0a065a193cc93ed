#pragma once

#include <memory>
#include <string>

namespace Sdk {

// The attribution SDK's instance for one API key.
class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    // Tells the SDK that the application has started or come back to the foreground.
    virtual void Connect() = 0;
};

// The install-attribution SDK.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    // The installed SDK; while none is installed, one whose instances ignore every call.
    [[nodiscard]] static AttributionSdk& Current();
    // Installs the SDK the game talks to (null puts the ignoring one back).
    static void SetCurrent(std::shared_ptr<AttributionSdk> sdk);

    // The instance bound to `apiKey`; asking again with the same key is allowed.
    [[nodiscard]] virtual AttributionClient& GetInstance(const std::string& apiKey) = 0;
};

}  // namespace Sdk
