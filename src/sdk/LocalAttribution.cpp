/*
 * Makes one client per API key on demand and logs the calls if a log was given.
 */
#include "sdk/LocalAttribution.h"

#include <utility>

#include "sdk/SecretMask.h"

namespace Sdk {

class LocalAttribution::Client final : public AttributionClient {
public:
    explicit Client(LocalAttribution& sdk) : _sdk(sdk) {}

    void Connect() override {
        ++_sdk._connects;
        if (_sdk._calls)
            _sdk._calls->Record("attribution", "connect");
    }

private:
    LocalAttribution& _sdk;
};

LocalAttribution::LocalAttribution(std::shared_ptr<SdkCallLog> calls) : _calls(std::move(calls)) {}

// Defined here because destroying the map's unique_ptrs needs the complete Client type.
LocalAttribution::~LocalAttribution() = default;

AttributionClient& LocalAttribution::GetInstance(const std::string& apiKey) {
    if (_calls)
        _calls->Record("attribution", "getInstance", {{"apiKey", MaskSecret(apiKey)}});
    // A new key inserts a null pointer, filled just below; a known key returns its existing
    // client.
    auto& client = _clients[apiKey];
    if (!client)
        client = std::make_unique<Client>(*this);
    return *client;
}

}  // namespace Sdk
