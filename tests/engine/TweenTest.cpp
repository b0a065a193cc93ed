/*
 * Checks the easing curves by themselves and then the tweens that move a transform along them
 * frame by frame. A tween gets a transform, a world coordinate to reach and a duration in seconds,
 * and advances as the runtime runs its frames. The tests cover two tweens on different axes of one
 * transform, exact landing, and stopping through Dispose or the loss of the target.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/objects/Tween.h"

namespace {

using EngineTests::RunFrames;
using EngineTests::TestOptions;
using EngineTests::TestRegistry;

struct EaseRow {
    const char* name;
    Engine::Ease ease;
    float quarter;  // value at t = 0.25
};

class EaseCurve : public testing::TestWithParam<EaseRow> {};

// All curves share their two ends, so the value at a quarter is what tells them apart.
TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndBendsAsNamed) {
    EXPECT_FLOAT_EQ(Engine::Evaluate(GetParam().ease, 0), 0);
    EXPECT_FLOAT_EQ(Engine::Evaluate(GetParam().ease, 1), 1);
    EXPECT_FLOAT_EQ(Engine::Evaluate(GetParam().ease, 0.25f), GetParam().quarter);
}

INSTANTIATE_TEST_SUITE_P(Tween, EaseCurve,
                         testing::Values(EaseRow{"default_is_out_quad", Engine::Ease::Default,
                                                 0.4375f},
                                         EaseRow{"linear", Engine::Ease::Linear, 0.25f},
                                         EaseRow{"in_quad", Engine::Ease::InQuad, 0.0625f},
                                         EaseRow{"out_quad", Engine::Ease::OutQuad, 0.4375f},
                                         EaseRow{"in_out_quad", Engine::Ease::InOutQuad, 0.125f},
                                         EaseRow{"out_back", Engine::Ease::OutBack, 0.8174098f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A landing that settles goes past its end by a little, never far, and comes back to it.
TEST(Tween, OutBackGoesALittlePastTheEndAndComesBack) {
    // Samples the curve at 101 points and keeps the highest value with its time. The bounds then
    // fix both the size of the overshoot, 5 to 15 percent, and its place in the second half but
    // before the end.
    float furthest = 0;
    float at = 0;
    for (int step = 0; step <= 100; ++step) {
        const float t = static_cast<float>(step) / 100;
        if (Engine::Evaluate(Engine::Ease::OutBack, t) > furthest) {
            furthest = Engine::Evaluate(Engine::Ease::OutBack, t);
            at = t;
        }
    }
    EXPECT_GT(furthest, 1.05f);
    EXPECT_LT(furthest, 1.15f);
    EXPECT_GT(at, 0.5f);
    EXPECT_LT(at, 0.9f);
}

TEST(Tween, TwoTweensOnOneTransformRunSideBySideAndLandExactly) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& parent = runtime.NewObject("tower", nullptr);
    parent.transform().SetPosition({100, 0, 0});
    auto& block = runtime.NewObject("block", &parent.transform());
    block.transform().SetLocalPosition({1, 2, 3});

    // Targets are world coordinates: the block starts at world x 101, from 100 for the tower and 1
    // of its own.
    auto moveX = Engine::TweenMoveX(block.transform(), 110, 0.5f, Engine::Ease::InQuad);
    auto moveY = Engine::TweenMoveY(block.transform(), -4, 0.25f);
    RunFrames(runtime, 15);
    EXPECT_FLOAT_EQ(block.transform().position().y, -4);
    // 15 frames are 0.25 s, half of this tween's time. InQuad makes that a quarter of the way: 101
    // + 9 * 0.25 = 103.25. The y tween, with half the duration, has already landed.
    EXPECT_NEAR(block.transform().position().x, 101 + 9 * 0.5f * 0.5f, 1e-3f);
    RunFrames(runtime, 15);
    EXPECT_FLOAT_EQ(block.transform().position().x, 110);
    EXPECT_FLOAT_EQ(block.transform().position().y, -4);
    EXPECT_FLOAT_EQ(block.transform().position().z, 3);

    // Finished tweens leave the transform alone.
    block.transform().SetPosition({0, 0, 0});
    runtime.Frame();
    EXPECT_FLOAT_EQ(block.transform().position().x, 0);
}

TEST(Tween, StopsWhenDisposedOrWhenItsTransformIsGone) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("mover", nullptr);
    auto tween = Engine::TweenMoveX(object.transform(), 10, 1, Engine::Ease::Linear);
    RunFrames(runtime, 6);
    tween->Dispose();
    // Read after Dispose. Only about a tenth of the one-second tween has passed by then, so a
    // tween still running would move x visibly.
    float stopped = object.transform().position().x;
    RunFrames(runtime, 6);
    EXPECT_FLOAT_EQ(object.transform().position().x, stopped);

    auto orphan = Engine::TweenMoveY(object.transform(), 10, 1);
    // The tween's handle is still held here, so it is the missing transform that has to end the
    // tween, and the frames below must run without touching it.
    Engine::Destroy(object);
    RunFrames(runtime, 3);
    EXPECT_TRUE(runtime.objects().empty());
}

}  // namespace
