/*
 * Checks when the tutorial hint is visible and that it goes away with its level. The fixture
 * enters the level's blocks in a shared map and keeps the game state in an observable; the
 * tutorial entity gets both, and the tests drive it by changing them. The hint shows during ACTION
 * until a unit leaves its block in play, and a floor added to the map does not count as a move.
 * CreateTutorial has to run before a test uses the view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CamuiFixtures.h"
#include "tutorial/TutorialEntity.h"
#include "tutorial/TutorialTestRuntime.h"
#include "tutorial/TutorialView.h"

namespace {

using GameData::GameState;

class TutorialTest : public ::testing::Test, protected CamuiTest::TutorialTestRuntime {
protected:
    // Runs before CreateTutorial, so the entity meets a filled map and gets no notice of these
    // additions.
    TutorialTest() {
        for (const auto& tower : level->enemyTowers) {
            for (const auto& block : tower->towerBlocks) {
                blocks->Add(block.get(), block->initialUnitInfo.get());
            }
        }
        for (const auto& block : level->playerTower->towerBlocks) {
            blocks->Add(block.get(), block->initialUnitInfo.get());
        }
    }

    void CreateTutorial(GameState state) {
        // Set first, so the entity finds this state at its creation rather than hearing of it as a
        // change.
        gameState->SetValue(state);
        tutorial = std::make_unique<Game::TutorialEntity>(Game::TutorialEntity::Ctx{
            blocks, gameState, &runtime.templates().Load("camera/tutorial_hint.json"), uiRoot,
            nullptr, nullptr, nullptr});
        view = tutorial->GetView().Get();
        // ASSERT_NE returns from the enclosing function, which is why this helper must return
        // void.
        ASSERT_NE(view, nullptr);
    }

    // The player's first move: the unit leaves its block.
    void EmptyPlayerBlock() { blocks->Set(level->playerTower->towerBlocks[0].get(), nullptr); }
    // A floor gained on the player's tower.
    void AddGainedFloor() { blocks->Set(&gainedFloor, nullptr); }

    std::unique_ptr<GameData::LevelInfo> level = CamuiTest::MakeLevel(1);
    // Left out of the map by the constructor, so the Set in AddGainedFloor adds a block without a
    // unit, while the one in EmptyPlayerBlock replaces a unit with null.
    GameData::TowerBlockInfo gainedFloor;
    std::shared_ptr<GameData::UnitsByTowerBlocks> blocks =
        std::make_shared<GameData::UnitsByTowerBlocks>();
    std::shared_ptr<Orbant::Reactive::ObservableValue<GameState>> gameState =
        std::make_shared<Orbant::Reactive::ObservableValue<GameState>>(GameState::START);
    Engine::Ref<Engine::Transform> uiRoot = CamuiTest::MakeUiRoot();
    // Declared after the map, state and root it is given, so it is destroyed before them; the
    // runtime, held by a base class, outlasts them all.
    std::unique_ptr<Game::TutorialEntity> tutorial;
    Game::TutorialView* view = nullptr;
};

enum class Step { Play, Preview, Win, Loss, FirstMove, GainedFloor };

// The steps run in order after creation, and only the visibility after the last one is checked.
struct VisibilityCase {
    const char* name;
    GameState stateAtCreation;
    std::vector<Step> steps;
    bool shown;
};

// TutorialTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TutorialVisibilityTest : public TutorialTest,
                               public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(TutorialVisibilityTest, FollowsPlayUntilTheFirstMove) {
    const VisibilityCase& row = GetParam();
    CreateTutorial(row.stateAtCreation);
    for (Step step : row.steps) {
        switch (step) {
            case Step::Play:
                gameState->SetValue(GameState::ACTION);
                break;
            case Step::Preview:
                gameState->SetValue(GameState::PREVIEW);
                break;
            case Step::Win:
                gameState->SetValue(GameState::WIN);
                break;
            case Step::Loss:
                gameState->SetValue(GameState::GAMEOVER);
                break;
            case Step::FirstMove:
                EmptyPlayerBlock();
                break;
            case Step::GainedFloor:
                AddGainedFloor();
                break;
        }
    }
    // Visibility follows at once, within the notification.
    EXPECT_EQ(view->IsShown(), row.shown);
}

// In the last row the unit leaves during PREVIEW, which does not count as the first move, so the
// hint still appears once play begins.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialVisibilityTest,
    ::testing::Values(
        VisibilityCase{"LevelStartsInPlay", GameState::ACTION, {}, true},
        VisibilityCase{"HiddenDuringPreview", GameState::PREVIEW, {}, false},
        VisibilityCase{"ShownWhenPlayBegins", GameState::PREVIEW, {Step::Play}, true},
        VisibilityCase{
            "HiddenAfterTheFirstMove", GameState::PREVIEW, {Step::Play, Step::FirstMove}, false},
        VisibilityCase{"GainedFloorKeepsTheHint", GameState::ACTION, {Step::GainedFloor}, true},
        VisibilityCase{"MoveWithGainedFloorHides",
                       GameState::ACTION,
                       {Step::GainedFloor, Step::FirstMove},
                       false},
        VisibilityCase{"WonBeforeAnyMove", GameState::ACTION, {Step::Win}, false},
        VisibilityCase{"LostBeforeAnyMove", GameState::ACTION, {Step::Loss}, false},
        VisibilityCase{
            "ReplaceOutsidePlayThenPlay", GameState::PREVIEW, {Step::FirstMove, Step::Play}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, HintSitsUnderTheUiRootAndGoesWithTheLevel) {
    CreateTutorial(GameState::ACTION);
    // Taken while the object lives: the raw view pointer could not tell afterwards whether it is
    // gone.
    Engine::Ref<Engine::GameObject> hint = view->gameObject().shared_from_this();
    EXPECT_EQ(view->transform().parent(), uiRoot.Get());

    tutorial->Dispose();
    runtime.Frame();
    EXPECT_FALSE(hint.IsAlive());
    // The model's subscriptions ended with it: later notices reach nothing.
    gameState->SetValue(GameState::WIN);
    EmptyPlayerBlock();
}

}  // namespace
