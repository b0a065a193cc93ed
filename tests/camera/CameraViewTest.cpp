/*
 * Steps a camera entity frame by frame over fixture content and checks when it switches cameras,
 * slides to a tower, reports the preview's end and falls silent after disposal. A camera test
 * calls PlaceCameras first, then CreateCamera, because the entity is built from the level's
 * settings. From there it pushes values into the observables the entity was given, advances time
 * with RunFor or RunUntil, and reads the outcome from the virtual cameras, the captured log and a
 * preview-end counter. The last suite needs just the runtime and checks that a non-positive blend
 * speed fails at load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraEntity.h"
#include "camera/CameraTestRuntime.h"
#include "camera/CameraView.h"
#include "common/CamuiFixtures.h"
#include "engine/content/ContentError.h"
#include "engine/drawing/Camera.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"

namespace {

using CamuiTest::Now;
using CamuiTest::RunFor;
using CamuiTest::RunUntil;
using Engine::Vector3;
using GameData::GameState;

// One runtime step. Tolerances are written in frames because changes can land only on frame
// boundaries.
constexpr double kFrame = 1.0 / 60.0;
// The two positions differ by 3 in y and 4 in z, so they lie exactly 5 apart.
const Vector3 kNearGameplay{0, 5, -10};
const Vector3 kFarPreview{0, 8, -14};

// The runtime is a base class, so it is built before the members below and destroyed after them;
// the content can therefore point into its templates.
class CameraViewTest : public ::testing::Test, protected CamuiTest::CameraTestRuntime {
protected:
    CameraViewTest() {
        content.cameraView = &runtime.templates().Load("camera/camera_view.json");
        // With a gap of 6, the enemy tower at index n is expected at x = 6n, which gives the slide
        // cases their final positions.
        content.settings.gameSettings.towersGap = 6;
        _previewEnds = onPreviewEnd->Subscribe([this] {
            ++previewEnds;
            previewEndTime = Now();
        });
    }

    // The two fields of view differ so that settings applied to the wrong camera show up. Call
    // before CreateCamera.
    void PlaceCameras(Vector3 gameplay, Vector3 preview) {
        level->gameplayCameraSettings->position = gameplay;
        level->gameplayCameraSettings->FieldOfView = 12;
        level->previewCameraSettings->position = preview;
        level->previewCameraSettings->FieldOfView = 15;
    }

    // State and tower are set before the entity is built, so it starts from them, and its first
    // slide heads for tower 0 at x = 0. No frame runs between reading createdAt and building the
    // entity, which makes it the zero point for measured times.
    void CreateCamera(GameState state) {
        gameState->SetValue(state);
        currentEnemyTower->SetValue(level->enemyTowers[0].get());
        createdAt = Now();
        camera = std::make_unique<Game::CameraEntity>(Game::CameraEntity::Ctx{
            currentEnemyTower, gameState, onPreviewEnd, level.get(), &content});
        view = camera->GetView().Get();
        ASSERT_NE(view, nullptr);
    }

    // Counts captured lines equal to the whole text, not lines that merely contain it.
    [[nodiscard]] long LogCount(const std::string& line) const {
        return std::count(log->lines.begin(), log->lines.end(), line);
    }
    [[nodiscard]] Engine::VirtualCamera& Gameplay() const { return *view->gameplayCamera(); }
    [[nodiscard]] Engine::VirtualCamera& Preview() const { return *view->previewCamera(); }
    [[nodiscard]] float GameplayX() const { return Gameplay().transform().position().x; }

    // The entity gets this by address and the level by raw pointer, so both are declared above
    // camera and outlive it.
    GameData::ContentProvider content;
    std::unique_ptr<GameData::LevelInfo> level = CamuiTest::MakeLevel(3);
    std::shared_ptr<Orbant::Reactive::ObservableValue<const GameData::TowerInfo*>>
        currentEnemyTower =
            std::make_shared<Orbant::Reactive::ObservableValue<const GameData::TowerInfo*>>(
                nullptr);
    std::shared_ptr<Orbant::Reactive::ObservableValue<GameState>> gameState =
        std::make_shared<Orbant::Reactive::ObservableValue<GameState>>(GameState::START);
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onPreviewEnd =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::unique_ptr<Game::CameraEntity> camera;
    // Borrowed from the entity and null until CreateCamera. Disposing the camera destroys the rig,
    // so this must not be used afterwards.
    Game::CameraView* view = nullptr;
    int previewEnds = 0;
    Orbant::Framework::DisposablePtr _previewEnds;
    // Stays at -1 until the trigger fires, a value no game time here can take.
    double previewEndTime = -1;
    double createdAt = 0;
};

struct PreviewCase {
    const char* name;
    Vector3 gameplay;
    Vector3 preview;
    // Expected length of the closing blend: distance over blend speed, so 5 / 2 = 2.5 s.
    float blendSeconds;
    // Expected time from creation to the end trigger: hold plus blend, 0.75 + 2.5 = 3.25 s.
    double previewSeconds;
};

class CameraPreviewTest : public CameraViewTest,
                          public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(CameraPreviewTest, CutsHoldsBlendsBackAndEnds) {
    const PreviewCase& row = GetParam();
    PlaceCameras(row.gameplay, row.preview);
    CreateCamera(GameState::PREVIEW);

    // The preview camera is cut in at once, placed from the level's preview settings.
    EXPECT_EQ(LogCount("Starting Preview"), 1);
    EXPECT_TRUE(Preview().enabled());
    EXPECT_FALSE(Gameplay().enabled());
    // A zero default duration is what turns the switch to the preview camera into a cut.
    EXPECT_FLOAT_EQ(view->blender()->defaultBlendDuration, 0);
    EXPECT_EQ(Preview().transform().position(), row.preview);
    EXPECT_FLOAT_EQ(Preview().fieldOfView, 15);
    EXPECT_EQ(Gameplay().transform().position(), row.gameplay);
    EXPECT_FLOAT_EQ(Gameplay().fieldOfView, 12);

    // After the hold the gameplay camera is enabled again with the closing blend's duration.
    ASSERT_TRUE(RunUntil(
        runtime, [&] { return Gameplay().enabled(); }, 120));
    // The 0.75 s hold is 45 frames; the tolerance of one and a half frames allows for the frame in
    // which the switch is noticed.
    EXPECT_NEAR(Now() - createdAt, 0.75, 1.5 * kFrame);
    EXPECT_FALSE(Preview().enabled());
    EXPECT_FLOAT_EQ(view->blender()->defaultBlendDuration, row.blendSeconds);
    // The end is reported after the closing blend, not when the gameplay camera comes back on.
    EXPECT_EQ(previewEnds, 0);

    ASSERT_TRUE(RunUntil(
        runtime, [&] { return previewEnds > 0; }, 600));
    EXPECT_NEAR(previewEndTime - createdAt, row.previewSeconds, 2.5 * kFrame);
    // Another second would expose a second firing of the trigger, and it lets the shown camera
    // settle before its position is read.
    RunFor(runtime, 1);
    EXPECT_EQ(previewEnds, 1);
    // x is left out because the slide to the first tower changes it on its own schedule; y and z
    // must match the authored gameplay position.
    const Vector3 shown = Engine::Camera::main().position;
    EXPECT_NEAR(shown.y, row.gameplay.y, 1e-3);
    EXPECT_NEAR(shown.z, row.gameplay.z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Timing, CameraPreviewTest,
    ::testing::Values(PreviewCase{"DistanceFiveAtSpeedTwo", kNearGameplay, kFarPreview, 2.5f, 3.25},
                      // The slide to the first tower has moved the gameplay camera by the
                      // time the blend starts; the blend still covers the authored distance.
                      PreviewCase{"DistanceFromTheRecords", {3, 5, -10}, {3, 8, -14}, 2.5f, 3.25},
                      // The change back is a cut and the zero-length wait ends a frame later.
                      PreviewCase{"EqualPositions", kNearGameplay, kNearGameplay, 0.0f,
                                  0.75 + kFrame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraViewTest, LevelWithoutPreviewCutsToGameplayAndNeverEndsAPreview) {
    PlaceCameras(kNearGameplay, kFarPreview);
    CreateCamera(GameState::ACTION);

    EXPECT_TRUE(Gameplay().enabled());
    EXPECT_FALSE(Preview().enabled());
    EXPECT_FLOAT_EQ(view->blender()->defaultBlendDuration, 0);
    // Longer than the 3.25 s a full preview takes with these positions, so a preview started by
    // mistake would have ended by now.
    RunFor(runtime, 5);
    EXPECT_EQ(previewEnds, 0);
    EXPECT_EQ(LogCount("Starting Preview"), 0);
}

TEST_F(CameraViewTest, PreviewInProgressStillEndsWhenPlayBeginsEarly) {
    PlaceCameras(kNearGameplay, kFarPreview);
    CreateCamera(GameState::PREVIEW);
    // 0.2 s is 12 frames, well inside the 45-frame hold, so play begins while the preview is still
    // waiting.
    RunFor(runtime, 0.2);
    gameState->SetValue(GameState::ACTION);
    EXPECT_TRUE(Gameplay().enabled());

    // Covers the rest of the hold and the 2.5 s blend, so the single end trigger must have fired
    // by then.
    RunFor(runtime, 4);
    EXPECT_EQ(previewEnds, 1);
}

// The wait is 0.3 s (18 frames) to the frame, and the slide 0.5 s (30 frames): the tween
// starts with the frame after the wait and lands on the last of its 30.
TEST_F(CameraViewTest, SlideWaitsThreeTenthsThenMovesOnlyAlongXForHalfASecond) {
    // Starting at x = 4 gives the slide a distance to cover, and the nonzero y and z would reveal
    // movement along the other axes.
    PlaceCameras({4, 9, -132}, {4, 9, -132});
    CreateCamera(GameState::ACTION);
    auto frames = [this](int count) {
        for (int i = 0; i < count; ++i)
            runtime.Frame();
    };

    // 17 frames are about 0.283 s, one frame short of the wait. The 18th logs the move but leaves
    // x at 4, as the tween first advances in the next frame.
    frames(17);
    EXPECT_EQ(LogCount("Camera is moving to a tower"), 0);
    frames(1);
    EXPECT_EQ(LogCount("Camera is moving to a tower"), 1);
    EXPECT_FLOAT_EQ(GameplayX(), 4);

    // This is frame 47 from creation; the slide lands in frame 48, at 0.3 + 0.5 = 0.8 s.
    frames(29);
    EXPECT_GT(GameplayX(), 1e-3) << "still sliding in its 29th frame";
    frames(1);
    EXPECT_FLOAT_EQ(GameplayX(), 0);
    EXPECT_FLOAT_EQ(Gameplay().transform().position().y, 9);
    EXPECT_FLOAT_EQ(Gameplay().transform().position().z, -132);
}

struct TowerSwitch {
    // Run time before this switch, counted from creation for the first entry and from the previous
    // switch after that.
    double secondsBefore;
    // An index into the level's enemy towers; -1 names a tower that is not one of them.
    int tower;
};

struct SlideCase {
    const char* name;
    std::vector<TowerSwitch> switches;
    float finalX;
    // Expected number of move log lines, including the one for the tower current at creation.
    long moves;
};

class CameraSlideTest : public CameraViewTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(CameraSlideTest, EndsCentredOnTheLastTower) {
    const SlideCase& row = GetParam();
    PlaceCameras({4, 9, -132}, {4, 9, -132});
    CreateCamera(GameState::ACTION);
    for (const TowerSwitch& step : row.switches) {
        RunFor(runtime, step.secondsBefore);
        currentEnemyTower->SetValue(
            step.tower < 0 ? level->playerTower.get()
                           : level->enemyTowers[static_cast<size_t>(step.tower)].get());
    }
    // Outlasts the 0.3 s wait and 0.5 s slide that follow the last switch.
    RunFor(runtime, 1.5);

    EXPECT_NEAR(GameplayX(), row.finalX, 1e-4);
    EXPECT_EQ(LogCount("Camera is moving to a tower"), row.moves);
}

// Final x is index times gap: tower 2 gives 2 * 6 = 12. The player tower is not among the enemy
// towers, counts as index -1 and gives -6.
INSTANTIATE_TEST_SUITE_P(
    TowerSwitches, CameraSlideTest,
    ::testing::Values(SlideCase{"FirstTowerAlreadyCurrent", {}, 0, 1},
                      SlideCase{"SwitchToSecondTower", {{1.0, 1}}, 6, 2},
                      // A newer tower does not cancel the pending move; both slides run.
                      SlideCase{"TwoSwitchesWithinTheWait", {{1.0, 1}, {0.1, 2}}, 12, 3},
                      SlideCase{"TowerNotInTheLevel", {{1.0, -1}}, -6, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    // The level is left inside this frame, before its timers are due.
    int leaveInFrame;
    // The move is logged in frame 18. Leaving in that very frame still expects 0, because the
    // disposal comes ahead of the timer; leaving in frame 30 expects 1.
    long movesBeforeLeaving;
};

class CameraLeaveTest : public CameraViewTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(CameraLeaveTest, NothingHappensAfterTheLevelIsLeft) {
    const LeaveCase& row = GetParam();
    PlaceCameras(kNearGameplay, kFarPreview);
    CreateCamera(GameState::PREVIEW);
    // Taken while the view is alive, so the rig's destruction can be checked without touching the
    // view pointer.
    Engine::Ref<Engine::GameObject> rig = view->gameObject().shared_from_this();
    // Left from the frame's per-frame streams, as a button or an advertisement leaves it.
    auto leave = Engine::EveryUpdate([this, &row] {
        // Frames are counted by the runtime's clock, so leaveInFrame matches frames since creation
        // only because none run before CreateCamera.
        if (Engine::Time::frameCount() == row.leaveInFrame && camera && !camera->IsDisposed())
            camera->Dispose();
    });
    ASSERT_TRUE(RunUntil(
        runtime, [this] { return camera->IsDisposed(); }, 600));
    EXPECT_FALSE(rig.IsAlive());
    // 5 s is 300 frames, past the last timer at frame 195 even for the earliest departure.
    RunFor(runtime, 5);
    // The callback captures the fixture and the row, so it is ended before the test returns.
    leave->Dispose();
    EXPECT_EQ(previewEnds, 0);
    EXPECT_EQ(LogCount("Camera is moving to a tower"), row.movesBeforeLeaving);
}

// With the gameplay camera 5 units from the preview camera and a blend speed of 2, the tower
// wait ends in frame 18, the preview hold in frame 45 and the closing blend in frame 195.
INSTANTIATE_TEST_SUITE_P(Leaving, CameraLeaveTest,
                         ::testing::Values(LeaveCase{"DuringTheTowerWait", 6, 0},
                                           LeaveCase{"AsTheTowerWaitEnds", 18, 0},
                                           LeaveCase{"DuringThePreviewHold", 30, 1},
                                           LeaveCase{"AsThePreviewHoldEnds", 45, 1},
                                           LeaveCase{"DuringTheClosingBlend", 90, 1},
                                           LeaveCase{"AsTheClosingBlendEnds", 195, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedSpeedCase {
    const char* name;
    const char* file;
};

// Built on the runtime alone, since the CameraViewTest constructor would load the valid view
// template first.
class CameraBlendSpeedTest : public ::testing::TestWithParam<RefusedSpeedCase>,
                             protected CamuiTest::CameraTestRuntime {};

TEST_P(CameraBlendSpeedTest, NonPositiveSpeedIsRefusedAtLoad) {
    // Load has to throw: FAIL is reached only when it returns, and an exception of another type
    // passes this handler and fails the test.
    try {
        (void)runtime.templates().Load(GetParam().file);
        FAIL() << "a non-positive blendSpeed was accepted";
    } catch (const Engine::ContentError& error) {
        const std::string line = error.what();
        EXPECT_NE(line.find(GetParam().file), std::string::npos) << line;
        EXPECT_NE(line.find("blendSpeed"), std::string::npos) << line;
        // The message has to name the file and the field within a single line.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, CameraBlendSpeedTest,
    ::testing::Values(RefusedSpeedCase{"Zero", "camera/camera_blend_speed_zero.json"},
                      RefusedSpeedCase{"Negative", "camera/camera_blend_speed_negative.json"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
