#pragma once

#include <memory>

#include "camera/CameraComponents.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"

namespace CamuiTest {

// A runtime over the camera fixtures with the engine's and this folder's components, and the
// debug log captured.
struct CameraTestRuntime {
    static Engine::Runtime::Options Options() {
        Engine::Runtime::Options options;
        options.contentDir = STACKSIEGE_FIXTURES_DIR;
        return options;
    }
    static Engine::ComponentRegistry Registry() {
        auto registry = Engine::ComponentRegistry::WithEngineComponents();
        Game::RegisterCameraComponents(registry);
        return registry;
    }

    std::shared_ptr<Engine::DebugLogCapture> log = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog logRoute{log};
    Engine::Runtime runtime{Options(), Registry()};
};

}  // namespace CamuiTest
