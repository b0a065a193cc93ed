#pragma once

#include <memory>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"
#include "tutorial/TutorialComponents.h"

namespace CamuiTest {

// A runtime over the camera fixtures with the engine's and the tutorial's components, and the
// debug log captured.
struct TutorialTestRuntime {
    static Engine::Runtime::Options Options() {
        Engine::Runtime::Options options;
        options.contentDir = STACKSIEGE_FIXTURES_DIR;
        return options;
    }
    static Engine::ComponentRegistry Registry() {
        auto registry = Engine::ComponentRegistry::WithEngineComponents();
        Game::RegisterTutorialComponents(registry);
        return registry;
    }

    std::shared_ptr<Engine::DebugLogCapture> log = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog logRoute{log};
    Engine::Runtime runtime{Options(), Registry()};
};

}  // namespace CamuiTest
