#pragma once

#include <string>

#include "engine/objects/GameObject.h"

namespace Game {

// Tells the attribution SDK that the application runs: when the component starts and every
// time the application comes back from the background.
class TenjinInitializer final : public Engine::Component {
public:
    // The key the attribution SDK is addressed under (set on the component in the scene).
    std::string ApiKey;

    // Obtains the SDK's instance for ApiKey and connects it.
    void TenjinConnect() const;

    void Start() override;
    // A resume (false) connects again; a pause connects nothing.
    void OnApplicationPause(bool paused) override;
    void Deserialize(Engine::FieldReader& fields) override;
};

}  // namespace Game
