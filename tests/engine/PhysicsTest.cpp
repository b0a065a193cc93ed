#include <gtest/gtest.h>

#include <array>

#include "EngineTestSupport.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/UI.h"

namespace {

using EngineTests::TestOptions;
using EngineTests::TestRegistry;

Engine::BoxCollider& AddBox(Engine::Runtime& runtime, const char* name, Engine::Vector3 position,
                            Engine::Transform* parent = nullptr) {
    auto& object = runtime.NewObject(name, parent);
    object.transform().SetPosition(position);
    return object.AddComponent<Engine::BoxCollider>();
}

const Engine::Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

TEST(Physics, RaycastFillsTheBufferNearestFirstAndTruncates) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& far = AddBox(runtime, "far", {0, 0, 8});
    auto& near = AddBox(runtime, "near", {0, 0, 0});
    auto& middle = AddBox(runtime, "middle", {0.2f, -0.3f, 4});
    AddBox(runtime, "aside", {5, 0, 2});

    std::array<Engine::RaycastHit, 2> hits{};
    ASSERT_EQ(Engine::Physics::RaycastNonAlloc(kAlongZ, hits), 2);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_FLOAT_EQ(hits[0].distance, 9.5f);
    EXPECT_FLOAT_EQ(hits[0].point.z, -0.5f);
    EXPECT_EQ(hits[1].collider, &middle);

    std::array<Engine::RaycastHit, 5> roomy{};
    ASSERT_EQ(Engine::Physics::RaycastNonAlloc(kAlongZ, roomy), 3);
    EXPECT_EQ(roomy[2].collider, &far);
    EXPECT_EQ(Engine::Physics::RaycastNonAlloc(kAlongZ, roomy, 14), 2);
}

TEST(Physics, RaycastSkipsDisabledInactiveAndScreenSpaceColliders) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    AddBox(runtime, "disabled", {0, 0, 0}).SetEnabled(false);
    auto& hiddenParent = runtime.NewObject("hidden", nullptr);
    AddBox(runtime, "inactive", {0, 0, 2}, &hiddenParent.transform());
    hiddenParent.SetActive(false);
    auto& ui = runtime.NewObject("UIRoot", nullptr);
    ui.AddComponent<Engine::UIRoot>();
    AddBox(runtime, "ui", {0, 0, 3}, &ui.transform());
    auto& hit = AddBox(runtime, "kept", {0, 0, 4});

    std::array<Engine::RaycastHit, 4> hits{};
    ASSERT_EQ(Engine::Physics::RaycastNonAlloc(kAlongZ, hits), 1);
    EXPECT_EQ(hits[0].collider, &hit);
}

TEST(Physics, ColliderFollowsScaleAndCentre) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& parent = runtime.NewObject("tower", nullptr);
    parent.transform().SetLocalScale({2, -2, 2});
    auto& box = AddBox(runtime, "block", {0, 3, 0}, &parent.transform());
    box.center = {0, 1, 0};
    box.size = {1, 1, 1};
    // The centre offset is scaled by the parent's flip: world centre (0, 1, 0), half size 1.
    std::array<Engine::RaycastHit, 1> hits{};
    EXPECT_EQ(Engine::Physics::RaycastNonAlloc({{0, 1.9f, -10}, {0, 0, 1}}, hits), 1);
    EXPECT_EQ(Engine::Physics::RaycastNonAlloc({{0, 2.1f, -10}, {0, 0, 1}}, hits), 0);
    EXPECT_FLOAT_EQ(hits[0].distance, 9);
}

TEST(Physics, RayThroughAScreenPointHitsWhatIsDrawnThere) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& box = AddBox(runtime, "block", {3, 11, 0});
    Engine::Vector3 screen = Engine::Camera::main().WorldToScreenPoint({3, 11, 0});
    std::array<Engine::RaycastHit, 1> hits{};
    auto ray = Engine::Camera::main().ScreenPointToRay({screen.x, screen.y});
    ASSERT_EQ(Engine::Physics::RaycastNonAlloc(ray, hits), 1);
    EXPECT_EQ(hits[0].collider, &box);
}

}  // namespace
