#pragma once

#include <functional>
#include <utility>

#include "engine/objects/GameObject.h"

namespace Orbant::Ads {

// Hears the application's pause and resume notices, which only components hear, and hands
// them to the advertising binding that owns it.
class ApplicationPauseRelay final : public Engine::Component {
public:
    // The binding's handler; empty once the binding has gone.
    void SetHandler(std::function<void(bool)> handler) { _handler = std::move(handler); }

    void OnApplicationPause(bool paused) override {
        if (_handler)
            _handler(paused);
    }

private:
    std::function<void(bool)> _handler;
};

}  // namespace Orbant::Ads
