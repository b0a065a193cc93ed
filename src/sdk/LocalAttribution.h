#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/Attribution.h"
#include "sdk/SdkCallLog.h"

namespace Sdk {

// The local attribution SDK: it records every call in the SDK call log, the API key masked.
class LocalAttribution final : public AttributionSdk {
public:
    // Records into `calls` (may be null).
    explicit LocalAttribution(std::shared_ptr<SdkCallLog> calls);
    ~LocalAttribution() override;

    AttributionClient& GetInstance(const std::string& apiKey) override;

    // How many times Connect has been called, on any instance.
    [[nodiscard]] int connectCount() const { return _connects; }

private:
    class Client;

    std::shared_ptr<SdkCallLog> _calls;
    std::map<std::string, std::unique_ptr<Client>> _clients;
    int _connects = 0;
};

}  // namespace Sdk
