/*
 * Checks that the camera's mapping from pixels to world and its inverse agree, and that a blender
 * carries the main camera between virtual cameras as they are switched on and off. A round trip
 * could hide two errors that cancel, so one case also compares with a projection worked out by
 * hand. The blender tests share a rig, switch its cameras between frames and read the result from
 * the static main camera after the runtime has run a frame. Frames last 1/60 s, so durations are
 * tested as frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "engine/drawing/Camera.h"
#include "engine/objects/Tween.h"

namespace {

using EngineTests::RunFrames;
using EngineTests::TestOptions;
using EngineTests::TestRegistry;

// Screen x and y are pixels, while z is the depth in front of the camera, not a world z: with the
// camera at z 5, a depth of 4 gives a world point at z 9.
struct ProjectionRow {
    const char* name;
    Engine::Vector3 cameraPosition;
    float fieldOfView;
    Engine::Vector3 screenPoint;
};

class Projection : public testing::TestWithParam<ProjectionRow> {};

TEST_P(Projection, ScreenToWorldAndBackAtAGivenDepth) {
    Engine::Camera camera;
    camera.position = GetParam().cameraPosition;
    camera.fieldOfView = GetParam().fieldOfView;
    const Engine::Vector3 screen = GetParam().screenPoint;

    Engine::Vector3 world = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(world.z - camera.position.z, screen.z, 1e-3f);
    Engine::Vector3 back = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    EXPECT_NEAR(back.z, screen.z, 1e-3f);

    // The ray through the point passes through the world point.
    Engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    // The direction has unit length and usually leans off the z axis, so dividing the depth by its
    // z part gives the distance to walk along the ray.
    float along = (world.z - ray.origin.z) / ray.direction.z;
    Engine::Vector3 onRay = ray.origin + ray.direction * along;
    EXPECT_NEAR(onRay.x, world.x, 1e-2f);
    EXPECT_NEAR(onRay.y, world.y, 1e-2f);
    EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, Projection,
    testing::Values(ProjectionRow{"centre", {0, 9, -132}, 10, {270, 480, 132}},
                    ProjectionRow{"top_left_corner", {0, 9, -132}, 10, {0, 0, 132}},
                    ProjectionRow{"near_and_wide", {3, -2, 5}, 60, {500, 900, 4}},
                    ProjectionRow{"far_off_screen", {-6, 9, -132}, 10, {-100, 1200, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ProjectsTheDocumentedFrame) {
    Engine::Camera camera;  // (0, 9, -132), field of view 10
    // Half the image height over the tangent of half the field of view: about 5486 pixels per unit
    // at depth 1, so about 41.6 at depth 132. One unit right and one up from the axis lands near
    // (311.6, 438.4), because screen y falls as world y rises.
    const float f = 480 / std::tan(5 * 3.14159265f / 180);
    Engine::Vector3 screen = camera.WorldToScreenPoint({1, 10, 0});
    EXPECT_NEAR(screen.x, 270 + f / 132, 1e-3f);
    EXPECT_NEAR(screen.y, 480 - f / 132, 1e-3f);
    EXPECT_FLOAT_EQ(screen.z, 132);
    EXPECT_NEAR(camera.PixelsPerUnit(132), f / 132, 1e-3f);
}

// A rig with two virtual cameras and a blender, as the camera template has.
struct Rig {
    // The components live in objects the runtime holds, so a rig must not be used after its
    // runtime is gone.
    explicit Rig(Engine::Runtime& runtime) {
        auto& rigObject = runtime.NewObject("rig", nullptr);
        blender = &rigObject.AddComponent<Engine::CameraBlender>();
        auto& a = runtime.NewObject("gameplay", &rigObject.transform());
        a.transform().SetPosition({0, 9, -100});
        gameplay = &a.AddComponent<Engine::VirtualCamera>();
        gameplay->fieldOfView = 10;
        auto& b = runtime.NewObject("preview", &rigObject.transform());
        b.transform().SetPosition({20, 9, -100});
        preview = &b.AddComponent<Engine::VirtualCamera>();
        preview->fieldOfView = 30;
        // Leaves the gameplay camera as the one candidate for the first frame.
        preview->SetEnabled(false);
    }
    Engine::CameraBlender* blender = nullptr;
    Engine::VirtualCamera* gameplay = nullptr;
    Engine::VirtualCamera* preview = nullptr;
};

TEST(CameraBlender, CutsWithZeroDurationAndFollowsTheLiveCamera) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    Rig rig(runtime);
    rig.blender->defaultBlendDuration = 5;
    runtime.Frame();
    // The first live camera is a cut whatever the duration.
    EXPECT_FLOAT_EQ(Engine::Camera::main().position.z, -100);
    EXPECT_EQ(rig.blender->liveCamera().Get(), rig.gameplay);

    rig.blender->defaultBlendDuration = 0;
    rig.gameplay->SetEnabled(false);
    rig.preview->SetEnabled(true);
    runtime.Frame();
    EXPECT_FLOAT_EQ(Engine::Camera::main().position.x, 20);
    EXPECT_FLOAT_EQ(Engine::Camera::main().fieldOfView, 30);
    EXPECT_FALSE(rig.blender->isBlending());

    // Half a second is 30 frames; the main camera must keep following its live camera's transform
    // when no blend is running.
    auto tween = Engine::TweenMoveX(rig.preview->transform(), 26, 0.5f);
    RunFrames(runtime, 31);
    EXPECT_FLOAT_EQ(Engine::Camera::main().position.x, 26);
}

TEST(CameraBlender, BlendTakesTheDefaultDurationWithAnEaseInAndOut) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    Rig rig(runtime);
    // Makes the gameplay camera live first; without this frame the preview would be the first live
    // camera and would cut instead of blending.
    runtime.Frame();
    rig.blender->defaultBlendDuration = 1;
    rig.preview->SetEnabled(true);
    // Both enabled: the one enabled last is live.
    runtime.Frame();
    EXPECT_EQ(rig.blender->liveCamera().Get(), rig.preview);
    EXPECT_TRUE(rig.blender->isBlending());
    // The frame that notices the switch starts the blend at zero progress, so the camera has not
    // moved yet.
    EXPECT_FLOAT_EQ(Engine::Camera::main().position.x, 0);

    RunFrames(runtime, 15);
    float quarter = Engine::Camera::main().position.x;
    // Now 30 of the 60 blend frames have passed, and a symmetric ease is halfway: x 10 between 0
    // and 20, field of view 20 between 10 and 30.
    RunFrames(runtime, 15);
    EXPECT_NEAR(Engine::Camera::main().position.x, 10, 1e-3f);
    EXPECT_NEAR(Engine::Camera::main().fieldOfView, 20, 1e-3f);
    // Ease in and out: a quarter of the time covers less than a quarter of the way.
    EXPECT_LT(quarter, 5);
    EXPECT_GT(quarter, 0);

    // This makes 59 frames, one short of the full second; the next one completes the blend.
    RunFrames(runtime, 29);
    EXPECT_TRUE(rig.blender->isBlending());
    runtime.Frame();
    EXPECT_FALSE(rig.blender->isBlending());
    EXPECT_FLOAT_EQ(Engine::Camera::main().position.x, 20);
    EXPECT_FLOAT_EQ(Engine::Camera::main().fieldOfView, 30);
}

}  // namespace
