#pragma once

#include "engine/objects/GameObject.h"

namespace Game {

// Starts the social SDK when its scene object loads and tells it that the application was
// activated.
class FacebookInitializer final : public Engine::Component {
public:
    // Activates at once when the SDK is already initialised; otherwise asks it to initialise,
    // with InitCallback as the completion handler.
    void Awake() override;

    // Activates once the SDK reports itself initialised; otherwise writes
    // "Failed to Initialize the Facebook SDK".
    static void InitCallback();
};

}  // namespace Game
