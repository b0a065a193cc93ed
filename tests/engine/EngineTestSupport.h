#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/input/Physics.h"
#include "engine/objects/Runtime.h"

namespace EngineTests {

// A component that records its lifecycle notices into a shared journal.
class Recorder : public Engine::Component {
public:
    std::string label;
    std::shared_ptr<std::vector<std::string>> journal =
        std::make_shared<std::vector<std::string>>();

    void Awake() override { journal->push_back("awake " + label); }
    void Start() override { journal->push_back("start " + label); }
    void OnDestroy() override { journal->push_back("destroy " + label); }
    void OnApplicationPause(bool paused) override {
        journal->push_back(std::string(paused ? "pause " : "resume ") + label);
    }
    void Deserialize(Engine::FieldReader& fields) override {
        label = fields.String("label", label);
    }
};

// A component with references to other objects of its template, as game views have.
class Holder : public Engine::Component {
public:
    float speed = 1;
    Engine::Ref<Engine::Transform> head;
    Engine::Ref<Engine::BoxCollider> body;
    Engine::Ref<Engine::GameObject> root;
    std::vector<Engine::Ref<Engine::BoxCollider>> parts;
    const Engine::Template* spawn = nullptr;
    // Whether the references were already resolved when Awake ran.
    bool referencesReadyAtAwake = false;

    void Deserialize(Engine::FieldReader& fields) override {
        speed = fields.Float("speed", speed);
        fields.TransformRef("head", head);
        fields.ComponentRef("body", body);
        fields.ObjectRef("root", root);
        fields.ComponentRefs("parts", parts);
        spawn = fields.TemplateRef("spawn");
    }
    void Awake() override { referencesReadyAtAwake = head.IsAlive() || body.IsAlive(); }
};

// The engine's components plus the test ones above.
inline Engine::ComponentRegistry TestRegistry() {
    auto registry = Engine::ComponentRegistry::WithEngineComponents();
    registry.Register<Recorder>("Recorder");
    registry.Register<Holder>("Holder");
    return registry;
}

inline std::filesystem::path FixtureContent() {
    return std::filesystem::path(STACKSIEGE_FIXTURES_DIR) / "engine";
}

// A headless runtime over the engine fixtures; it is the current runtime while it lives.
inline Engine::Runtime::Options TestOptions() {
    Engine::Runtime::Options options;
    options.contentDir = FixtureContent();
    options.seed = 7;
    return options;
}

// Runs `count` frames of the fixed step.
inline void RunFrames(Engine::Runtime& runtime, int count) {
    for (int i = 0; i < count; ++i)
        runtime.Frame();
}

}  // namespace EngineTests
