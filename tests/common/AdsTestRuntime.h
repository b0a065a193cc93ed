#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"

namespace AdsTests {

// A headless runtime with the engine's components and an in-memory key-value store, its
// debug log captured. Frames advance game and real time by 1/60 s unless told otherwise.
struct AdsTestRuntime {
    AdsTestRuntime() : runtime(Options(), Engine::ComponentRegistry::WithEngineComponents()) {}
    explicit AdsTestRuntime(Engine::ComponentRegistry registry)
        : runtime(Options(), std::move(registry)) {}

    static Engine::Runtime::Options Options() {
        Engine::Runtime::Options options;
        options.contentDir = STACKSIEGE_FIXTURES_DIR;
        return options;
    }

    // Runs `count` frames of the fixed step.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame();
    }

    [[nodiscard]] const std::vector<std::string>& lines() const { return log->lines; }

    std::shared_ptr<Engine::DebugLogCapture> log = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog logRoute{log};
    Engine::Runtime runtime;
};

}  // namespace AdsTests
