/*
 * Drives the shipped screens the way the game does and checks what a player would meet: which
 * buttons are active in each state, where they sit, what they say, and how stars, notices and the
 * road map follow the level. A test writes to the fixture's observables or fires its triggers,
 * then reads the objects built under uiRoot or looks buttons up by id. Values the screens must
 * find at birth are set before CreateScreens; later changes go through the same shared objects,
 * which the screens already hold. Where a result is about a settled screen or a timed notice,
 * RunFor moves the runtime on first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "common/CamuiFixtures.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "ui/LevelInfoScreenUIView.h"
#include "ui/MainScreenEntity.h"
#include "ui/RoadMapUIEntity.h"
#include "ui/RoadMapUIView.h"
#include "ui/UiTestRuntime.h"
#include "ui/WinScreenUIView.h"

namespace {

using CamuiTest::RunFor;
using GameData::GameState;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveTrigger;

// The shipped screen templates, driven through the screens: the buttons scripts tap by id.
class ShippedScreensTest : public ::testing::Test, protected CamuiTest::UiTestRuntime {
protected:
    // The base class has its runtime ready before this body runs, so the templates can be loaded
    // here, ahead of any screen that needs them.
    ShippedScreensTest() : UiTestRuntime(STACKSIEGE_CONTENT_DIR) { LoadShippedScreens(); }

    // The state is set before the screens exist, so they are built with it already current. A test
    // about a change of state creates them in one state and sets the next afterwards.
    void CreateScreens(GameState state) {
        gameState->SetValue(state);
        // The first four triggers are neither fired nor watched by a test, so each is made on the
        // spot and not kept by the fixture.
        auto trigger = [] { return std::make_shared<ReactiveTrigger>(); };
        // The context shares the fixture's pointers, so a later SetValue or Notify in a test
        // reaches these screens. The content goes in by address, so its settings have to be
        // changed before this call to count from the start.
        screens = std::make_unique<Game::UI::MainScreenEntity>(Game::UI::MainScreenEntity::Ctx{
            trigger(), trigger(), trigger(), trigger(), gameState, levelIndex, uiRoot, &content,
            &content.Settings().GameSettings(), movesMade, levelPar, onNoVideoAvailable, nullptr,
            nullptr, onVideoFailed, playHelp, nullptr, nullptr});
    }

    std::shared_ptr<ObservableValue<GameState>> gameState =
        std::make_shared<ObservableValue<GameState>>(GameState::START);
    std::shared_ptr<ObservableValue<int>> levelIndex = std::make_shared<ObservableValue<int>>(0);
    // Parent of the screens. Tests pick a screen by its child index here, so a new screen created
    // between the others would shift those indexes.
    Engine::Ref<Engine::Transform> uiRoot = CamuiTest::MakeUiRoot();
    std::shared_ptr<ObservableValue<int>> movesMade = std::make_shared<ObservableValue<int>>(0);
    std::shared_ptr<ObservableValue<int>> levelPar = std::make_shared<ObservableValue<int>>(0);
    std::shared_ptr<ReactiveTrigger> onNoVideoAvailable = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onVideoFailed = std::make_shared<ReactiveTrigger>();
    // Carries calls both ways: the screens report retry and hint presses through it, and tests
    // tell the screens through it that a unit is held or the level is stuck.
    std::shared_ptr<Game::UI::PlayHelpChannels> playHelp =
        std::make_shared<Game::UI::PlayHelpChannels>();
    // Declared last so that it is destroyed first, while the observables, uiRoot and the base
    // class's runtime and templates are still alive.
    std::unique_ptr<Game::UI::MainScreenEntity> screens;
};

// One won level and what the win screen must show for it. TwoOver, for example, is 6 moves on a
// par of 4: two over, so two stars, with both numbers in the text.
struct StarsRow {
    const char* name;
    int moves;
    int par;  // 0: the level has none
    int stars;
    // The whole text of one label, compared exactly.
    const char* words;
};

class ShippedWinStarsTest : public ShippedScreensTest,
                            public ::testing::WithParamInterface<StarsRow> {};

// The win screen's stars tell how close to par the level was won: three at par, two within
// par + 2, one beyond; a level without a par shows none.
TEST_P(ShippedWinStarsTest, LightsTheStarsTheMovesEarned) {
    // The reference stays good for the whole test, as the framework keeps the parameter alive
    // while the test runs.
    const StarsRow& row = GetParam();
    // Moves and par are in place before the win is announced, so the win screen has its numbers
    // when it opens.
    movesMade->SetValue(row.moves);
    levelPar->SetValue(row.par);
    CreateScreens(GameState::ACTION);
    // The win is reached from play, as a change of state the screens have to react to, and not as
    // the state they were created in.
    gameState->SetValue(GameState::WIN);
    RunFor(runtime, 0.1);
    // The screens stand in creation order: start, win, level information, game over.
    auto view =
        uiRoot->GetChild(1)->gameObject().GetComponent<Game::UI::WinScreenUI::WinScreenUIView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->IsShown());
    EXPECT_EQ(view->StarsShown(), row.stars);
    // A set drops repeated texts, so the count below is 0 or 1 and says only whether some label
    // carries the words.
    std::set<std::string> texts;
    for (const auto& label : view->gameObject().GetComponentsInChildren<Engine::TextShape>(false))
        texts.insert(label->text);
    EXPECT_EQ(texts.count(row.words), 1u) << row.words;
}

// The rows stand on both sides of each limit: with a par of 4, 4 moves still earn three stars, 6
// still earn two and 7 drop to one. OneMove guards the singular "move", and NoPar the text that
// replaces the numbers. The row's name ends the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ShippedWinStarsTest,
                         ::testing::Values(StarsRow{"UnderPar", 3, 4, 3, "3 moves · par 4"},
                                           StarsRow{"AtPar", 4, 4, 3, "4 moves · par 4"},
                                           StarsRow{"TwoOver", 6, 4, 2, "6 moves · par 4"},
                                           StarsRow{"ThreeOver", 7, 4, 1, "7 moves · par 4"},
                                           StarsRow{"OneMove", 1, 1, 3, "1 move · par 1"},
                                           StarsRow{"NoPar", 5, 0, 0, "Level complete!"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One reason for a skip without a video, with the trigger, the text and the query that belong to
// it.
struct NoticeRow {
    const char* name;
    // The video was there but failed to play (else there was none).
    bool failed;
    const char* words;
    // A pointer to the view's query for this notice, so that one test body can serve both notices.
    bool (Game::UI::LevelInfoScreenUIView::*shown)() const;
};

class ShippedSkipNoticeTest : public ShippedScreensTest,
                              public ::testing::WithParamInterface<NoticeRow> {};

// A skip whose video is missing or cannot be played says so for a moment, under the top band.
TEST_P(ShippedSkipNoticeTest, SaysWhyNoVideoPlayed) {
    const NoticeRow& row = GetParam();
    CreateScreens(GameState::ACTION);
    auto bar = uiRoot->GetChild(2)->gameObject().GetComponent<Game::UI::LevelInfoScreenUIView>();
    ASSERT_TRUE(bar);
    // Asks the view afresh at each call, so the same question can be put before, during and after
    // the notice.
    const auto shown = [&] { return ((*bar).*row.shown)(); };
    EXPECT_FALSE(shown());
    const auto& trigger = row.failed ? onVideoFailed : onNoVideoAvailable;
    trigger->Notify();
    // No time is run after Notify: the notice has to be up by the time the call returns.
    EXPECT_TRUE(shown());
    std::set<std::string> texts;
    for (const auto& label : bar->gameObject().GetComponentsInChildren<Engine::TextShape>(false))
        texts.insert(label->text);
    EXPECT_EQ(texts.count(row.words), 1u);
    // Exactly one of the two texts may be among the labels, so the other notice showing as well
    // would make the sum 2.
    EXPECT_EQ(texts.count("No video available") + texts.count("Video could not be played"), 1u)
        << "one notice at a time";
    // With a notice time of 3 seconds, say, the second request comes at 2.5, the notice must still
    // be up at 5.4, long after the first would have run out, and must be gone at 5.6, just over 3
    // seconds after the second.
    RunFor(runtime, Game::UI::LevelInfoScreenUIView::kNoticeSeconds - 0.5);
    trigger->Notify();  // asked again: the notice stays its full time from now
    RunFor(runtime, Game::UI::LevelInfoScreenUIView::kNoticeSeconds - 0.1);
    EXPECT_TRUE(shown());
    RunFor(runtime, 0.2);
    EXPECT_FALSE(shown());
}

INSTANTIATE_TEST_SUITE_P(
    Notices, ShippedSkipNoticeTest,
    ::testing::Values(NoticeRow{"NoVideo", false, "No video available",
                                &Game::UI::LevelInfoScreenUIView::IsNoVideoNoticeShown},
                      NoticeRow{"VideoFailed", true, "Video could not be played",
                                &Game::UI::LevelInfoScreenUIView::IsVideoFailedNoticeShown}),
    [](const auto& info) { return std::string(info.param.name); });

// The band's retry gives way to the stuck panel's own, so one retry is ever active; the hint
// waits while a unit is held; both work only in play.
TEST_F(ShippedScreensTest, PlayHelpButtonsFollowTheLevel) {
    // The steps build on each other: normal play, then a held unit, then a stuck level, then the
    // end of the game. The click counts are read after both retries have been pressed.
    CreateScreens(GameState::ACTION);
    auto bar = uiRoot->GetChild(2)->gameObject().GetComponent<Game::UI::LevelInfoScreenUIView>();
    ASSERT_TRUE(bar);
    int retries = 0;
    int hints = 0;
    // The callbacks hold the counters by reference, so the counters are declared first and outlive
    // the handles kept here.
    auto counting = playHelp->onRetryCalled->Subscribe([&] { ++retries; });
    auto hinting = playHelp->onHintCalled->Subscribe([&] { ++hints; });

    // Kept for later: the stuck panel's button has the same id, and only the pointer can tell the
    // two apart.
    Engine::Button* bandRetry = Engine::FindActiveButton("retry");
    ASSERT_NE(bandRetry, nullptr);
    // Screen y grows downwards, and the top band ends at 200 throughout these tests.
    EXPECT_LT(bandRetry->ScreenCenter().y, 200) << "in the top band";
    EXPECT_FALSE(bar->IsStuckPanelShown());
    bandRetry->Click();
    ASSERT_NE(Engine::FindActiveButton("hint"), nullptr);
    Engine::FindActiveButton("hint")->Click();

    playHelp->unitHeld->SetValue(true);
    EXPECT_EQ(Engine::FindActiveButton("hint"), nullptr) << "no hint in the middle of a drag";
    playHelp->unitHeld->SetValue(false);
    EXPECT_NE(Engine::FindActiveButton("hint"), nullptr);

    // Both retry buttons answer to one id, so finding an active one proves little. The lookup must
    // give a different button, and the band's own must be inactive.
    playHelp->levelStuck->SetValue(true);
    EXPECT_TRUE(bar->IsStuckPanelShown());
    Engine::Button* panelRetry = Engine::FindActiveButton("retry");
    ASSERT_NE(panelRetry, nullptr);
    EXPECT_NE(panelRetry, bandRetry) << "the band's own retry hides";
    EXPECT_FALSE(bandRetry->gameObject().activeInHierarchy());
    std::set<std::string> texts;
    for (const auto& label : bar->gameObject().GetComponentsInChildren<Engine::TextShape>(false))
        texts.insert(label->text);
    EXPECT_EQ(texts.count("No way to win from here"), 1u);
    panelRetry->Click();
    // One press in the band and one in the panel arrive on the same channel. The single hint is
    // the click made earlier; holding and releasing the unit must not add one.
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(hints, 1);
    EXPECT_NE(Engine::FindActiveButton("skip"), nullptr) << "skip stays as it is";

    // The level is still marked stuck here, so it is the change of state alone that has to take
    // the panel away.
    gameState->SetValue(GameState::GAMEOVER);
    EXPECT_FALSE(bar->IsStuckPanelShown());
    for (const char* id : {"retry", "hint"})
        EXPECT_EQ(Engine::FindActiveButton(id), nullptr) << id;
}

// The parameter is the setting itself: true where a hint costs a video.
class ShippedHintPriceTest : public ShippedScreensTest,
                             public ::testing::WithParamInterface<bool> {};

// Where each hint costs a rewarded video, the hint button says so with Skip level's video mark
// before it is pressed; where hints are free it wears none.
TEST_P(ShippedHintPriceTest, HintButtonWearsTheVideoMarkOnlyWhereHintsCostAVideo) {
    // Set before the screens are created, so the hint button is built with the price already
    // known.
    content.settings.hints.rewardedAd = GetParam();
    CreateScreens(GameState::ACTION);
    auto bar = uiRoot->GetChild(2)->gameObject().GetComponent<Game::UI::LevelInfoScreenUIView>();
    ASSERT_TRUE(bar);
    // The button must be there in both cases; only its mark depends on the price.
    ASSERT_NE(Engine::FindActiveButton("hint"), nullptr);
    EXPECT_EQ(bar->IsHintVideoMarkShown(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Prices, ShippedHintPriceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Video" : "Free"; });

struct ActiveRow {
    const char* name;
    GameState state;
    // The complete list for the state: an id that is left out must be inactive, and an empty set
    // means that none of the checked buttons shows.
    std::set<std::string> active;
};

class ShippedButtonsByStateTest : public ShippedScreensTest,
                                  public ::testing::WithParamInterface<ActiveRow> {};

// Each screen's button hides with the object the screen shows and hides.
TEST_P(ShippedButtonsByStateTest, OnlyTheStatesButtonIsActive) {
    CreateScreens(GetParam().state);
    // Gives the screens 0.6 seconds before looking, so the check is about the settled state and
    // not the moment of creation.
    RunFor(runtime, 0.6);
    for (const char* id : {"play", "continue", "restart", "skip", "retry", "hint"}) {
        // Tests both directions at once. In ACTION, skip, retry and hint must be found while play,
        // continue and restart must not. A button with a new id has to join the list above to be
        // covered.
        EXPECT_EQ(Engine::FindActiveButton(id) != nullptr, GetParam().active.count(id) == 1) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ShippedButtonsByStateTest,
    ::testing::Values(ActiveRow{"Start", GameState::START, {"play"}},
                      ActiveRow{"Preview", GameState::PREVIEW, {}},
                      ActiveRow{"Action", GameState::ACTION, {"skip", "retry", "hint"}},
                      ActiveRow{"Win", GameState::WIN, {"continue"}},
                      ActiveRow{"GameOver", GameState::GAMEOVER, {"restart"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WordsRow {
    // Also the end of the test's name, so an id can stand in one row only.
    const char* id;
    GameState state;
    const char* word;
    // The band's limits in screen y, with top the smaller number. The whole button has to fit
    // between them, not just its centre.
    float top;
    float bottom;
};

class ShippedButtonWordsTest : public ShippedScreensTest,
                               public ::testing::WithParamInterface<WordsRow> {};

TEST_P(ShippedButtonWordsTest, SaysItsWordInItsBand) {
    const WordsRow& row = GetParam();
    CreateScreens(row.state);
    RunFor(runtime, 0.6);
    Engine::Button* button = Engine::FindActiveButton(row.id);
    ASSERT_NE(button, nullptr);
    const float y = button->ScreenCenter().y;
    // Half the height is taken off and added to the centre to get the edges: a button 80 high
    // centred at 480 reaches from 440 to 520, inside a band from 360 to 600.
    EXPECT_GE(y - button->size.y / 2, row.top);
    EXPECT_LE(y + button->size.y / 2, row.bottom);

    // Only labels under the button itself are gathered, so the same word elsewhere on the screen
    // would not count.
    std::set<std::string> words;
    for (const auto& label : button->gameObject().GetComponentsInChildren<Engine::TextShape>()) {
        words.insert(label->text);
    }
    EXPECT_EQ(words.count(row.word), 1u) << row.id;
}

// The middle band holds the screens' buttons, the top band the skip bar.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ShippedButtonWordsTest,
    ::testing::Values(WordsRow{"play", GameState::START, "Play", 360, 600},
                      WordsRow{"continue", GameState::WIN, "Continue", 360, 600},
                      WordsRow{"restart", GameState::GAMEOVER, "Try again", 360, 600},
                      WordsRow{"skip", GameState::ACTION, "Skip level", 0, 200}),
    [](const auto& info) { return std::string(info.param.id); });

// Clouds and towers must not show through the bar, and level numbers of any length stay
// inside their circles.
TEST_F(ShippedScreensTest, RoadMapBarIsOpaqueAndItsNumbersFitTheirCircles) {
    // Declared before the road map, which is given raw pointers to the level and its first tower,
    // so the level is destroyed after it.
    auto level = CamuiTest::MakeLevel(2);
    // This index and the numbers just above it have ten digits, the most an int can have, and stay
    // below the 32-bit limit of 2,147,483,647.
    levelIndex->SetValue(1'999'999'998);
    auto currentEnemyTower =
        std::make_shared<ObservableValue<const GameData::TowerInfo*>>(level->enemyTowers[0].get());
    Game::UI::RoadMapUIEntity roadMap({levelIndex, currentEnemyTower,
                                       std::make_shared<ReactiveTrigger>(), level.get(), uiRoot,
                                       &content});
    Engine::Transform* strip = roadMap.GetView()->transform().Find("Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetComponent<Engine::RectShape>()->color.a, 255);
    for (const char* circle : {"Current", "Next"}) {
        SCOPED_TRACE(circle);
        Engine::Transform* at = strip->Find(circle);
        ASSERT_NE(at, nullptr);
        auto label = at->Find("Label")->GetComponent<Engine::TextShape>();
        EXPECT_EQ(label->text.size(), 10u);
        // A width of 0 would meet the upper limit below without saying anything about the fit, so
        // it is ruled out first.
        EXPECT_GT(label->maxWidth, 0);
        // The label may take up to 85% of the circle's diameter: with a radius of 20, at most 34.
        EXPECT_LE(label->maxWidth, 2 * at->GetComponent<Engine::CircleShape>()->radius * 0.85f);
    }
}

TEST_F(ShippedScreensTest, RoadMapCellsStandApartInTheTopBand) {
    auto level = CamuiTest::MakeLevel(5);
    auto currentEnemyTower =
        std::make_shared<ObservableValue<const GameData::TowerInfo*>>(level->enemyTowers[0].get());
    Game::UI::RoadMapUIEntity roadMap({levelIndex, currentEnemyTower,
                                       std::make_shared<ReactiveTrigger>(), level.get(), uiRoot,
                                       &content});
    Engine::Transform* cells = roadMap.GetView()->transform().Find("Strip/Cells");
    ASSERT_NE(cells, nullptr);
    // One cell for each of the five towers. Fixing the count here also keeps the loop below from
    // passing over an empty list.
    ASSERT_EQ(cells->childCount(), 5);
    // Starts just left of the screen, so the first cell has to stand beyond x = 19.
    float previousX = -1;
    for (Engine::Transform* cell : cells->children()) {
        const Engine::Vector3 at = cell->position();
        // Children must run from left to right, with centres more than 20 apart.
        EXPECT_GT(at.x, previousX + 20);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, 200);
        previousX = at.x;
    }
    // The cells were shown to run rightwards, so checking the last one limits them all.
    EXPECT_LT(previousX, 540);
    roadMap.Dispose();
}

// The top band during play: every button there, the start scene's mute button included, is
// a fingertip's size and none covers another.
TEST_F(ShippedScreensTest, TopBandButtonsAreFingerSizedAndApart) {
    CreateScreens(GameState::ACTION);
    // A common form for buttons found on the live screens and the one read from the scene's JSON,
    // so that all can be compared alike.
    struct Place {
        std::string id;
        Engine::Vector2 centre;
        Engine::Vector2 size;
    };
    std::vector<Place> band;
    for (const char* id : {"skip", "retry", "hint"}) {
        Engine::Button* button = Engine::FindActiveButton(id);
        ASSERT_NE(button, nullptr) << id;
        band.push_back({id, button->ScreenCenter(), button->size});
    }
    // The mute button lives in the start scene, beside the screens.
    std::ifstream sceneFile(std::string(STACKSIEGE_CONTENT_DIR) + "/scenes/start.json");
    // A file that is missing or not valid JSON makes the parser throw, which fails the test.
    const auto scene = nlohmann::json::parse(sceneFile);
    for (const auto& object : scene.at("objects")) {
        // Children and components are optional in the scene: the empty array given as a default
        // makes the loops skip objects without them. Only direct children of the top-level objects
        // are searched.
        for (const auto& child : object.value("children", nlohmann::json::array())) {
            for (const auto& component : child.value("components", nlohmann::json::array())) {
                if (component.value("type", "") == "Button" &&
                    component.value("id", "") == "mute") {
                    // The child's position is taken as the button's centre, to be compared
                    // directly with the screen centres above.
                    band.push_back({"mute",
                                    {child.at("position")[0].get<float>(),
                                     child.at("position")[1].get<float>()},
                                    {component.at("size")[0].get<float>(),
                                     component.at("size")[1].get<float>()}});
                }
            }
        }
    }
    // Three screen buttons and one mute button: a missing or a second mute would change the count.
    ASSERT_EQ(band.size(), 4u) << "mute found in the start scene";
    for (size_t i = 0; i < band.size(); ++i) {
        const Place& a = band[i];
        EXPECT_GE(a.size.x, 48) << a.id;
        EXPECT_GE(a.size.y, 48) << a.id;
        EXPECT_LE(a.centre.y + a.size.y / 2, 200) << a.id << " in the top band";
        // Starting after i compares each pair once, six pairs for four buttons.
        for (size_t j = i + 1; j < band.size(); ++j) {
            const Place& b = band[j];
            // Two boxes are clear of each other when their centres are at least half their summed
            // sizes apart on one axis. Two buttons 60 wide with centres 60 apart only touch, which
            // passes; at 59 they need to be clear in y.
            const bool apart = std::abs(a.centre.x - b.centre.x) >= (a.size.x + b.size.x) / 2 ||
                               std::abs(a.centre.y - b.centre.y) >= (a.size.y + b.size.y) / 2;
            EXPECT_TRUE(apart) << a.id << " and " << b.id << " overlap";
        }
    }
}

}  // namespace
