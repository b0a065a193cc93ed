#pragma once

#include <memory>
#include <vector>

#include "framework/Disposable.h"
#include "sdk/SdkCallLog.h"
#include "sdk/Social.h"

namespace Sdk {

// The local social SDK: an initialisation completes in the frame after it was asked for,
// successfully unless the run says otherwise, and then calls its completion handler. Every
// call is recorded in the SDK call log.
class LocalSocial final : public SocialSdk {
public:
    // How every initialisation of the run ends (--social ok|fail).
    enum class InitOutcome { Succeeds, Fails };

    // Records into `calls` (may be null).
    LocalSocial(InitOutcome outcome, std::shared_ptr<SdkCallLog> calls);
    ~LocalSocial() override;
    LocalSocial(const LocalSocial&) = delete;
    LocalSocial& operator=(const LocalSocial&) = delete;

    bool IsInitialized() override;
    void Init(InitCallback onInitComplete, HideGameCallback onHideGame,
              std::optional<std::string> authResponse) override;
    void ActivateApp() override;

    // How many times ActivateApp has been called.
    [[nodiscard]] int activationCount() const { return _activations; }

private:
    InitOutcome _outcome;
    std::shared_ptr<SdkCallLog> _calls;
    bool _initialized = false;
    int _activations = 0;
    std::vector<Orbant::Framework::DisposablePtr> _pendingInits;
};

}  // namespace Sdk
