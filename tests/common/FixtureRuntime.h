#pragma once

#include <memory>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"

namespace CamuiTest {

// A runtime over the test fixtures with the engine's components and those one game folder
// registers, and the debug log captured.
template <void (*RegisterFolderComponents)(Engine::ComponentRegistry&)>
struct FixtureRuntime {
    static Engine::Runtime::Options Options() {
        Engine::Runtime::Options options;
        options.contentDir = STACKSIEGE_FIXTURES_DIR;
        return options;
    }
    static Engine::ComponentRegistry Registry() {
        auto registry = Engine::ComponentRegistry::WithEngineComponents();
        RegisterFolderComponents(registry);
        return registry;
    }

    std::shared_ptr<Engine::DebugLogCapture> log = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog logRoute{log};
    Engine::Runtime runtime{Options(), Registry()};
};

}  // namespace CamuiTest
