#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Sdk {

// The social-network SDK.
class SocialSdk {
public:
    // Called when an initialisation ends, whether it succeeded or not.
    using InitCallback = std::function<void()>;
    // Called with true when the SDK covers the game (the game should pause), false after.
    using HideGameCallback = std::function<void(bool isGameShown)>;

    virtual ~SocialSdk() = default;

    // The installed SDK; while none is installed, one that never becomes initialised.
    [[nodiscard]] static SocialSdk& Current();
    // Installs the SDK the game talks to (null puts the inert one back).
    static void SetCurrent(std::shared_ptr<SocialSdk> sdk);

    // True once an initialisation has completed successfully.
    [[nodiscard]] virtual bool IsInitialized() = 0;
    // Starts the initialisation; `onInitComplete` runs when it ends, successfully or not.
    virtual void Init(InitCallback onInitComplete, HideGameCallback onHideGame,
                      std::optional<std::string> authResponse) = 0;
    // Records that the application was opened.
    virtual void ActivateApp() = 0;
};

}  // namespace Sdk
