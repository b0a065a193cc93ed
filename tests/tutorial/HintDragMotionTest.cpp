/*
 * Checks the hand that acts out a drag in a loop: the position computed for a given time, the
 * movement of the live object over frames, and the refusal of a template with a bad duration. The
 * hand is instantiated from a template under a UI root, with TutorialTestRuntime supplying the
 * engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/CamuiFixtures.h"
#include "engine/content/ContentError.h"
#include "tutorial/HintDragMotion.h"
#include "tutorial/TutorialTestRuntime.h"

namespace {

struct MotionRow {
    const char* name;
    float elapsed;
    Engine::Vector2 expected;
};

class HintDragMotionTest : public ::testing::TestWithParam<MotionRow>,
                           protected CamuiTest::TutorialTestRuntime {};

// The fixture's hand goes from (100, 500) to (300, 500) in 1 s and rests 0.5 s at the end.
TEST_P(HintDragMotionTest, FollowsTheDragAndStartsOver) {
    auto hand = Engine::Instantiate<Game::HintDragMotion>(
        runtime.templates().Load("camera/hint_drag_motion.json"), CamuiTest::MakeUiRoot().Get());
    const Engine::Vector2 at = hand->PositionAt(GetParam().elapsed);
    EXPECT_NEAR(at.x, GetParam().expected.x, 1e-3);
    EXPECT_NEAR(at.y, GetParam().expected.y, 1e-3);
}

// One round is 1 s of travel and 0.5 s of rest, so 1.25 s falls in the rest and 1.5 s is the start
// again.
INSTANTIATE_TEST_SUITE_P(Path, HintDragMotionTest,
                         ::testing::Values(MotionRow{"AtTheStart", 0, {100, 500}},
                                           MotionRow{"HalfWay", 0.5f, {200, 500}},
                                           MotionRow{"RestingAtTheEnd", 1.25f, {300, 500}},
                                           MotionRow{"NextRound", 1.5f, {100, 500}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HintDragMotion, MovesTheHandFrameByFrame) {
    CamuiTest::TutorialTestRuntime setup;
    auto hand = Engine::Instantiate<Game::HintDragMotion>(
        setup.runtime.templates().Load("camera/hint_drag_motion.json"),
        CamuiTest::MakeUiRoot().Get());
    setup.runtime.Frame();
    CamuiTest::RunFor(setup.runtime, 0.5);
    // At 200 units a second the hand is near 200 after 0.5 s; the margin of 50 absorbs the extra
    // frame run first.
    EXPECT_GT(hand->transform().localPosition().x, 150);
    EXPECT_LT(hand->transform().localPosition().x, 250);
}

TEST(HintDragMotion, RefusesANonPositiveDuration) {
    CamuiTest::TutorialTestRuntime setup;
    // Load itself throws, before a hand is instantiated.
    EXPECT_THROW((void)setup.runtime.templates().Load("camera/hint_drag_motion_bad.json"),
                 Engine::ContentError);
}

}  // namespace
