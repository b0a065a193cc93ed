#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/UI.h"
#include "engine/input/Physics.h"

namespace {

using EngineTests::TestOptions;
using EngineTests::TestRegistry;

// The position is set after parenting and acts as a world position: the scale test puts a child at
// y 3 under a parent scaled by -2 and expects it to stay at y 3.
Engine::BoxCollider& AddBox(Engine::Runtime& runtime, const char* name, Engine::Vector3 position,
                            Engine::Transform* parent = nullptr) {
    auto& object = runtime.NewObject(name, parent);
    object.transform().SetPosition(position);
    return object.AddComponent<Engine::BoxCollider>();
}

// Starting at z -10 with a unit direction, the distance to a face is its z plus 10.
const Engine::Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

TEST(Physics, RaycastFillsTheBufferNearestFirstAndTruncates) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& far = AddBox(runtime, "far", {0, 0, 8});
    auto& near = AddBox(runtime, "near", {0, 0, 0});
    auto& middle = AddBox(runtime, "middle", {0.2f, -0.3f, 4});
    AddBox(runtime, "aside", {5, 0, 2});

    // Two slots for three boxes on the ray. They were added far, near, middle, so the order has to
    // come from distance, not creation. The middle box is off axis by less than its half size of
    // 0.5 and is still struck.
    std::array<Engine::RaycastHit, 2> hits{};
    ASSERT_EQ(Engine::Physics::RaycastNonAlloc(kAlongZ, hits), 2);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_FLOAT_EQ(hits[0].distance, 9.5f);
    EXPECT_FLOAT_EQ(hits[0].point.z, -0.5f);
    EXPECT_EQ(hits[1].collider, &middle);

    std::array<Engine::RaycastHit, 5> roomy{};
    ASSERT_EQ(Engine::Physics::RaycastNonAlloc(kAlongZ, roomy), 3);
    EXPECT_EQ(roomy[2].collider, &far);
    // The near faces lie at distances 9.5, 13.5 and 17.5, so a limit of 14 leaves out the far box.
    EXPECT_EQ(Engine::Physics::RaycastNonAlloc(kAlongZ, roomy, 14), 2);
}

TEST(Physics, RaycastSkipsDisabledInactiveAndScreenSpaceColliders) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    AddBox(runtime, "disabled", {0, 0, 0}).SetEnabled(false);
    auto& hiddenParent = runtime.NewObject("hidden", nullptr);
    AddBox(runtime, "inactive", {0, 0, 2}, &hiddenParent.transform());
    // Only the parent is switched off; the child box must be skipped because of its ancestor.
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
    // The box spans y 0 to 2, so 1.9 is inside and 2.1 passes above it.
    EXPECT_EQ(Engine::Physics::RaycastNonAlloc({{0, 1.9f, -10}, {0, 0, 1}}, hits), 1);
    EXPECT_EQ(Engine::Physics::RaycastNonAlloc({{0, 2.1f, -10}, {0, 0, 1}}, hits), 0);
    // The cast before this missed, so the value is still the first cast's: front face at z -1,
    // distance 9. A miss must leave the buffer untouched.
    EXPECT_FLOAT_EQ(hits[0].distance, 9);
}

// A ray cast again after a re-parent finds the collider where its new parent puts it, and
// not at all under an inactive parent or a UI root. Each ray is also cast before the
// re-parent, so that anything kept from that cast would show.
TEST(Physics, RayHitsFollowTheColliderToItsNewParent) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& aside = runtime.NewObject("aside", nullptr);
    aside.transform().SetPosition({5, 0, 0});
    auto& hidden = runtime.NewObject("hidden", nullptr);
    hidden.SetActive(false);
    auto& ui = runtime.NewObject("UIRoot", nullptr);
    ui.AddComponent<Engine::UIRoot>();
    auto& box = AddBox(runtime, "box", {0, 0, 0});
    const Engine::Ray throughAside{{5, 0, -10}, {0, 0, 1}};
    std::array<Engine::RaycastHit, 1> hits{};
    auto hitCount = [&hits](const Engine::Ray& ray) {
        return Engine::Physics::RaycastNonAlloc(ray, hits);
    };
    ASSERT_EQ(hitCount(kAlongZ), 1);
    ASSERT_EQ(hitCount(throughAside), 0);

    // Its local place kept, the new parent carries it aside.
    box.transform().SetParent(&aside.transform(), false);
    EXPECT_EQ(hitCount(kAlongZ), 0);
    EXPECT_EQ(hitCount(throughAside), 1);

    box.transform().SetParent(&hidden.transform());
    EXPECT_EQ(hitCount(throughAside), 0);
    box.transform().SetParent(nullptr);
    ASSERT_EQ(hitCount(throughAside), 1);
    box.transform().SetParent(&ui.transform());
    EXPECT_EQ(hitCount(throughAside), 0);
    box.transform().SetParent(nullptr);
    EXPECT_EQ(hitCount(throughAside), 1);
    EXPECT_EQ(hits[0].collider, &box);
}

TEST(Physics, RayThroughAScreenPointHitsWhatIsDrawnThere) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& box = AddBox(runtime, "block", {3, 11, 0});
    Engine::Vector3 screen = Engine::Camera::main().WorldToScreenPoint({3, 11, 0});
    std::array<Engine::RaycastHit, 1> hits{};
    // Only x and y go back in; the ray has to be rebuilt without the depth.
    auto ray = Engine::Camera::main().ScreenPointToRay({screen.x, screen.y});
    ASSERT_EQ(Engine::Physics::RaycastNonAlloc(ray, hits), 1);
    EXPECT_EQ(hits[0].collider, &box);
}

// A view asking through PointerRayHits during a frame: records whether the pointer was over it
// and can run an action after asking, as a handler would.
class PointerProbe final : public Engine::Component {
public:
    std::vector<bool> answers;
    std::function<void()> afterAsking;
    void Ask() {
        std::array<Engine::RaycastHit, 3> hits{};
        // The answer is stored before the action runs, so a probe's own change shows only in later
        // answers.
        answers.push_back(Engine::Physics::PointerRayHits(hits, *this));
        if (afterAsking)
            afterAsking();
    }
};

TEST(Physics, ViewsSharingAPointerRaySeeWhatAnEarlierHandlerChanged) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& front = AddBox(runtime, "front", {0, 9, 0});
    auto& back = AddBox(runtime, "back", {0, 9, 4});
    auto& frontProbe = front.gameObject().AddComponent<PointerProbe>();
    auto& backProbe = back.gameObject().AddComponent<PointerProbe>();
    auto& aside = AddBox(runtime, "aside", {20, 9, 0});
    auto& asideProbe = aside.gameObject().AddComponent<PointerProbe>();
    // No further Frame follows the one below, so all the answers belong to the same frame.
    runtime.pointer().Press({Engine::Camera::kScreenWidth / 2, Engine::Camera::kScreenHeight / 2});
    runtime.Frame();

    // Both boxes stand on the ray: each view finds its own box among the hits.
    frontProbe.Ask();
    backProbe.Ask();
    asideProbe.Ask();
    // A handler moves the front box away and the aside box onto the ray, then disables the
    // back one: the next views to ask see all of it in the same frame.
    frontProbe.afterAsking = [&] {
        front.transform().SetPosition({20, 9, 0});
        aside.transform().SetPosition({0, 9, 2});
    };
    frontProbe.Ask();
    asideProbe.Ask();
    back.SetEnabled(false);
    backProbe.Ask();
    frontProbe.afterAsking = nullptr;
    frontProbe.Ask();

    // The second answer stays true because the front box moves away only after it was recorded.
    EXPECT_EQ(frontProbe.answers, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(backProbe.answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(asideProbe.answers, (std::vector<bool>{false, true}));
}

}  // namespace
