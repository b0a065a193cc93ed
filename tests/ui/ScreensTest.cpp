/*
 * Tests which of the four main screens shows in each game state, when it appears and leaves, and
 * that its button notifies the right trigger. CreateScreens sets the state and builds one
 * MainScreenEntity, which puts the four screens under uiRoot in a fixed order; the helpers find
 * them by that child index. A test then changes gameState, lets frames or game time pass, and
 * compares a Shown value read from the views. Clicks are counted by subscriptions made in the
 * fixture's constructor, before any screen exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "common/CamuiFixtures.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "ui/GameOverScreenUIView.h"
#include "ui/LevelInfoScreenUIView.h"
#include "ui/MainScreenEntity.h"
#include "ui/ScreenExit.h"
#include "ui/StartScreenUIView.h"
#include "ui/UiTestRuntime.h"
#include "ui/WinScreenUIView.h"

namespace {

using CamuiTest::Now;
using CamuiTest::RunFor;
using CamuiTest::RunUntil;
using GameData::GameState;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveTrigger;

// One frame at 60 per second, used as the slack in the timing checks.
constexpr double kFrame = 1.0 / 60.0;

// Which of the four screens show: start, win, the skip-level button, game over.
struct Shown {
    bool start = false;
    bool win = false;
    bool skip = false;
    bool gameOver = false;

    // Compares all four flags, so a check against kStart also proves that the other three screens
    // are hidden.
    friend bool operator==(const Shown&, const Shown&) = default;
    // GoogleTest prints a failed comparison through this, naming each flag.
    friend std::ostream& operator<<(std::ostream& out, const Shown& shown) {
        return out << "{start " << shown.start << ", win " << shown.win << ", skip " << shown.skip
                   << ", game over " << shown.gameOver << "}";
    }
};

class ScreensTest : public ::testing::Test, protected CamuiTest::UiTestRuntime {
protected:
    // The fixture screens are loaded first, since CreateScreens builds from them. The counters
    // already hold 0 here, as member initializers run before the constructor's body.
    ScreensTest() {
        LoadFixtureScreens();
        CountClicks(onStartCalled, starts);
        CountClicks(onContinueCalled, continues);
        CountClicks(onRestartCalled, restarts);
        CountClicks(onSkipLevelCalled, skips);
    }

    void CreateScreens(GameState state) {
        // The state is set before the entity is made, so the screens meet it at creation and not
        // as a change.
        gameState->SetValue(state);
        screens = std::make_unique<Game::UI::MainScreenEntity>(Game::UI::MainScreenEntity::Ctx{
            onStartCalled, onContinueCalled, onRestartCalled, onSkipLevelCalled, gameState,
            levelIndex, uiRoot, &content, &content.Settings().GameSettings(), nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
        // The index helpers below rely on these four children: start 0, win 1, level info 2, game
        // over 3.
        ASSERT_EQ(uiRoot->childCount(), 4);
    }

    template <class View>
    [[nodiscard]] View& Screen(int index) const {
        auto view = uiRoot->GetChild(index)->gameObject().GetComponent<View>();
        // A non-fatal check, because ASSERT macros need a function that returns void.
        EXPECT_TRUE(view.IsAlive()) << "no screen of the expected kind at child " << index;
        return *view;
    }
    [[nodiscard]] Game::UI::StartScreenUI::StartScreenUIView& Start() const {
        return Screen<Game::UI::StartScreenUI::StartScreenUIView>(0);
    }
    [[nodiscard]] Game::UI::WinScreenUI::WinScreenUIView& Win() const {
        return Screen<Game::UI::WinScreenUI::WinScreenUIView>(1);
    }
    [[nodiscard]] Game::UI::LevelInfoScreenUIView& LevelInfo() const {
        return Screen<Game::UI::LevelInfoScreenUIView>(2);
    }
    [[nodiscard]] Game::UI::GameOverScreenUIView& GameOver() const {
        return Screen<Game::UI::GameOverScreenUIView>(3);
    }
    // The level info screen is judged by its skip button, not by a screen-wide IsShown as the
    // other three are.
    [[nodiscard]] Shown Visible() const {
        return {Start().IsShown(), Win().IsShown(), LevelInfo().IsSkipButtonShown(),
                GameOver().IsShown()};
    }
    [[nodiscard]] Engine::Button& ButtonOf(int index) const {
        auto buttons =
            uiRoot->GetChild(index)->gameObject().GetComponentsInChildren<Engine::Button>();
        // The button must be found even while its screen is hidden: ScreenButtonTest asks for it
        // in PREVIEW, where no screen shows.
        EXPECT_EQ(buttons.size(), 1u);
        // On an empty list at() throws, which GoogleTest reports as a failure, where operator[]
        // would be undefined behaviour.
        return *buttons.at(0);
    }

    // The count is captured by reference, so it must stay valid as long as the subscription can
    // fire; the callers pass members of the fixture.
    void CountClicks(const std::shared_ptr<ReactiveTrigger>& trigger, int& count) {
        _counting.push_back(trigger->Subscribe([&count] { ++count; }));
    }

    // Holds the handles of the CountClicks subscriptions for the life of the fixture.
    std::vector<Orbant::Framework::DisposablePtr> _counting;
    std::shared_ptr<ReactiveTrigger> onStartCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onContinueCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onRestartCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onSkipLevelCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ObservableValue<GameState>> gameState =
        std::make_shared<ObservableValue<GameState>>(GameState::START);
    std::shared_ptr<ObservableValue<int>> levelIndex = std::make_shared<ObservableValue<int>>(0);
    Engine::Ref<Engine::Transform> uiRoot = CamuiTest::MakeUiRoot();
    std::unique_ptr<Game::UI::MainScreenEntity> screens;

public:
    // Notifications heard on each trigger.
    int starts = 0;
    int continues = 0;
    int restarts = 0;
    int skips = 0;
};

// Whether the screens are built in the tested state or built in another one and then moved to it;
// both ways must give the same result.
enum class Reached { AtCreation, ByChange };

// What must show right after the state is reached, one frame later, and half a second after that.
struct VisibilityRow {
    const char* name;
    GameState state;
    Shown atOnce;
    Shown afterOneFrame;
    Shown afterHalfASecond;
};

class ScreenVisibilityTest
    : public ScreensTest,
      public ::testing::WithParamInterface<std::tuple<VisibilityRow, Reached>> {};

TEST_P(ScreenVisibilityTest, FollowsTheStateTable) {
    const auto& [row, reached] = GetParam();
    if (reached == Reached::AtCreation) {
        CreateScreens(row.state);
    } else {
        // The first state must differ from the tested one, or setting it would be no change: START
        // is reached from ACTION, the other states from START.
        CreateScreens(row.state == GameState::START ? GameState::ACTION : GameState::START);
        gameState->SetValue(row.state);
    }
    EXPECT_EQ(Visible(), row.atOnce);
    runtime.Frame();
    EXPECT_EQ(Visible(), row.afterOneFrame);
    // With the frame above, about 0.517 seconds have passed, just beyond the half-second wait of
    // the game-over screen.
    RunFor(runtime, 0.5);
    EXPECT_EQ(Visible(), row.afterHalfASecond);
}

const Shown kNone{};
const Shown kStart{.start = true};
const Shown kWin{.win = true};
const Shown kSkip{.skip = true};
const Shown kGameOver{.gameOver = true};

// Combine crosses five states with two ways of reaching them, ten tests in all. Two rows change
// over time: Win shows from the next frame, GameOver only after half a second.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenVisibilityTest,
    ::testing::Combine(
        ::testing::Values(VisibilityRow{"Start", GameState::START, kStart, kStart, kStart},
                          VisibilityRow{"Preview", GameState::PREVIEW, kNone, kNone, kNone},
                          VisibilityRow{"Action", GameState::ACTION, kSkip, kSkip, kSkip},
                          VisibilityRow{"Win", GameState::WIN, kNone, kWin, kWin},
                          VisibilityRow{"GameOver", GameState::GAMEOVER, kNone, kNone, kGameOver}),
        ::testing::Values(Reached::AtCreation, Reached::ByChange)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Reached::AtCreation ? "AtCreation" : "ByChange");
    });

TEST_F(ScreensTest, WinScreenStaysHiddenInTheFrameOfTheWin) {
    CreateScreens(GameState::ACTION);
    // Sets the win from inside the next frame, not between frames, so the check after that frame
    // sees the screen in the very frame of the win.
    auto pending = Engine::NextFrame([this] { gameState->SetValue(GameState::WIN); });
    runtime.Frame();
    ASSERT_EQ(gameState->Value(), GameState::WIN);
    EXPECT_FALSE(Win().IsShown());
    runtime.Frame();
    EXPECT_TRUE(Win().IsShown());
}

TEST_F(ScreensTest, GameOverScreenWaitsHalfASecondOfGameTime) {
    CreateScreens(GameState::ACTION);
    gameState->SetValue(GameState::GAMEOVER);
    const double lostAt = Now();
    ASSERT_TRUE(RunUntil(
        runtime, [this] { return GameOver().IsShown(); }, 120));
    // The lower bound gives way by a millionth for rounding. The upper one is 0.5 + 1.5 / 60 =
    // 0.525, so the screen may come on frame 30 (0.5) or 31 (about 0.517), but frame 32 (about
    // 0.533) is too late.
    EXPECT_GE(Now() - lostAt, 0.5 - 1e-6);
    EXPECT_LT(Now() - lostAt, 0.5 + 1.5 * kFrame);
}

TEST_F(ScreensTest, GameOverWaitStopsWhileTimeIsFrozen) {
    CreateScreens(GameState::ACTION);
    Engine::Time::SetTimeScale(0);
    gameState->SetValue(GameState::GAMEOVER);
    // Four times the normal wait, so a timer that ignored the time scale would have ended by now.
    RunFor(runtime, 2);
    EXPECT_FALSE(GameOver().IsShown());

    // Back at normal speed the wait still has its full half second to run; the two extra frames
    // are slack.
    Engine::Time::SetTimeScale(1);
    RunFor(runtime, 0.5 + 2 * kFrame);
    EXPECT_TRUE(GameOver().IsShown());
}

TEST_F(ScreensTest, LeavingWinOrGameOverHidesTheScreenAtOnce) {
    CreateScreens(GameState::ACTION);
    gameState->SetValue(GameState::WIN);
    runtime.Frame();
    ASSERT_TRUE(Win().IsShown());
    gameState->SetValue(GameState::START);
    // Read with no frame in between: the hiding, and the start screen's showing, must happen
    // inside SetValue.
    EXPECT_EQ(Visible(), kStart);

    gameState->SetValue(GameState::GAMEOVER);
    RunFor(runtime, 0.6);
    ASSERT_TRUE(GameOver().IsShown());
    gameState->SetValue(GameState::START);
    EXPECT_EQ(Visible(), kStart);
}

struct LeavingRow {
    const char* name;
    GameState state;
    // The screen's child index under uiRoot, in the order CreateScreens relies on.
    int screen;
};

class ScreenLeavingTest : public ScreensTest, public ::testing::WithParamInterface<LeavingRow> {
protected:
    // The objects under the screen's own that are shown, and the buttons among them.
    [[nodiscard]] int ShownParts() const {
        int shown = 0;
        for (Engine::Transform* part : uiRoot->GetChild(GetParam().screen)->children()) {
            // Objects already marked destroyed are skipped, since they can still hang under their
            // parent for a while.
            if (part->gameObject().activeSelf() && !part->gameObject().IsDestroyed())
                ++shown;
        }
        return shown;
    }
    [[nodiscard]] int ActiveButtons() const {
        int active = 0;
        for (const auto& button : uiRoot->GetChild(GetParam().screen)
                                      ->gameObject()
                                      .GetComponentsInChildren<Engine::Button>()) {
            // Buttons in hidden parts are found too, so each is asked whether it is active.
            if (button->IsActive())
                ++active;
        }
        return active;
    }
};

// The next level's START hides the screen in the same call, as the game flow wants; what
// stays on the screen for a moment is a copy of its look with no button in it.
TEST_P(ScreenLeavingTest, LeavesThroughACopyThatCannotBePressed) {
    CreateScreens(GameState::ACTION);
    gameState->SetValue(GetParam().state);
    // Long enough for both rows: the win screen needs one frame, the game-over screen half a
    // second.
    RunFor(runtime, 0.6);
    ASSERT_EQ(ShownParts(), 1);
    ASSERT_EQ(ActiveButtons(), 1);

    gameState->SetValue(GameState::START);
    EXPECT_EQ(Visible(), kStart);
    // The count is 1 before and after, but it is no longer the same object: the screen's own part
    // is now hidden and its copy stands in. The button count, going from 1 to 0, tells them apart.
    EXPECT_EQ(ShownParts(), 1) << "the copy";
    EXPECT_EQ(ActiveButtons(), 0);
    // The exit's full time plus two frames, so that the copy has ended and been removed.
    RunFor(runtime, Game::UI::kScreenExitSeconds + 2 * kFrame);
    EXPECT_EQ(ShownParts(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLeavingTest,
                         ::testing::Values(LeavingRow{"Win", GameState::WIN, 1},
                                           LeavingRow{"GameOver", GameState::GAMEOVER, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every level build passes through START inside one call: the start screen, never drawn,
// leaves nothing behind.
TEST_F(ScreensTest, StartScreenOfALevelBuildLeavesNoCopy) {
    CreateScreens(GameState::START);
    // No frame runs between creation and this change, so the start screen was shown but not drawn.
    gameState->SetValue(GameState::ACTION);
    int shown = 0;
    for (Engine::Transform* part : uiRoot->GetChild(0)->children())
        shown += part->gameObject().activeSelf() ? 1 : 0;
    // Zero means that the screen's own part is hidden and that no copy was left beside it.
    EXPECT_EQ(shown, 0);
}

struct ButtonRow {
    const char* name;
    int screen;
    // Points to the fixture's counter for this button. The counters are public so that the table,
    // outside the class, can name them.
    int ScreensTest::*count;
};

class ScreenButtonTest : public ScreensTest, public ::testing::WithParamInterface<ButtonRow> {};

// Every click notifies, whatever the state: there is no debouncing and no state check.
TEST_P(ScreenButtonTest, EveryClickNotifiesItsTrigger) {
    // No screen shows in PREVIEW, so the clicks below reach a button on a hidden screen and must
    // still notify.
    CreateScreens(GameState::PREVIEW);
    Engine::Button& button = ButtonOf(GetParam().screen);
    button.Click();
    button.Click();
    EXPECT_EQ(this->*GetParam().count, 2);
    // The sum over all four counters proves that no other trigger was notified as well.
    EXPECT_EQ(starts + continues + restarts + skips, 2);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ScreenButtonTest,
                         ::testing::Values(ButtonRow{"Play", 0, &ScreenButtonTest::starts},
                                           ButtonRow{"Continue", 1, &ScreenButtonTest::continues},
                                           ButtonRow{"Skip", 2, &ScreenButtonTest::skips},
                                           ButtonRow{"Restart", 3, &ScreenButtonTest::restarts}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, LevelIndexChangesNoScreen) {
    CreateScreens(GameState::ACTION);
    levelIndex->SetValue(5);
    // Longer than the half-second wait, so a screen that answered the new index late would show up
    // too.
    RunFor(runtime, 0.6);
    EXPECT_EQ(Visible(), kSkip);
}

TEST_F(ScreensTest, DisposalDestroysEveryScreen) {
    // Created in GAMEOVER, so the half-second wait is still running when the entity is disposed.
    CreateScreens(GameState::GAMEOVER);
    screens->Dispose();
    runtime.Frame();
    EXPECT_EQ(uiRoot->childCount(), 0);
    // The pending game-over timer ended with its view.
    RunFor(runtime, 1);
}

}  // namespace
