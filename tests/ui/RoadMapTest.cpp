/*
 * Drives the road map, a row of cells with the current and next level numbers, through the
 * reactive values a level would change, and reads back what its view shows. CreateRoadMap builds a
 * level and the entity over it; after that a test moves the current enemy tower on or notifies the
 * win trigger, and compares the texts or the lit cells. The values and the UI root belong to the
 * fixture, so they outlast one road map and a second can be built over them. The last part tests
 * RowLayout alone, loaded from fixture templates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CamuiFixtures.h"
#include "engine/content/ContentError.h"
#include "ui/RoadMapUIEntity.h"
#include "ui/RoadMapUIView.h"
#include "ui/RowLayout.h"
#include "ui/UiTestRuntime.h"

namespace {

using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveTrigger;

class RoadMapTest : public ::testing::Test, protected CamuiTest::UiTestRuntime {
protected:
    // The next number wraps by the count of levels in the content, here three. The entries stay
    // empty because their count is what matters.
    RoadMapTest() {
        LoadFixtureScreens();
        for (int i = 0; i < 3; ++i)
            content.levels.push_back(std::make_unique<GameData::LevelInfo>());
    }

    // Builds the road map the way a level does: the first enemy tower is already current.
    void CreateRoadMap(int enemyTowers) {
        // Replaces any earlier level, so a road map built over that one must be disposed first:
        // the entity is given a plain pointer to it.
        level = CamuiTest::MakeLevel(enemyTowers);
        currentEnemyTower->SetValue(level->enemyTowers[0].get());
        roadMap = std::make_unique<Game::UI::RoadMapUIEntity>(Game::UI::RoadMapUIEntity::Ctx{
            levelIndex, currentEnemyTower, onLevelWin, level.get(), uiRoot, &content});
        // A plain pointer, good only while this view lives; after a disposal, CreateRoadMap has to
        // set it again.
        view = roadMap->GetView().Get();
        ASSERT_NE(view, nullptr);
    }

    // The tower counts from 0 and must be below the number given to CreateRoadMap. Moving on to
    // tower 1 means that tower 0 has been passed.
    void MoveOnTo(int tower) {
        currentEnemyTower->SetValue(level->enemyTowers[static_cast<size_t>(tower)].get());
    }

    // Declared before roadMap, so it is destroyed after the entity that was given a pointer to it.
    std::unique_ptr<GameData::LevelInfo> level;
    std::shared_ptr<ObservableValue<int>> levelIndex = std::make_shared<ObservableValue<int>>(0);
    std::shared_ptr<ObservableValue<const GameData::TowerInfo*>> currentEnemyTower =
        std::make_shared<ObservableValue<const GameData::TowerInfo*>>(nullptr);
    std::shared_ptr<ReactiveTrigger> onLevelWin = std::make_shared<ReactiveTrigger>();
    Engine::Ref<Engine::Transform> uiRoot = CamuiTest::MakeUiRoot();
    std::unique_ptr<Game::UI::RoadMapUIEntity> roadMap;
    Game::UI::RoadMapUIView* view = nullptr;
};

// Of the three levels, the last index plays the second, so the one after it is index 2, the
// third: (2147483647 % 3 + 1) % 3.
const char* const kNumberAfterTheLastIndex = "3";

struct NumbersRow {
    const char* name;
    int levelIndex;
    const char* current;
    const char* next;
};

class RoadMapNumbersTest : public RoadMapTest, public ::testing::WithParamInterface<NumbersRow> {};

TEST_P(RoadMapNumbersTest, ShowsCurrentAndNextLevelNumbersOnce) {
    // Set before the entity is built, because that is when the numbers are written.
    levelIndex->SetValue(GetParam().levelIndex);
    CreateRoadMap(1);
    EXPECT_EQ(view->CurrentLevelText(), GetParam().current);
    EXPECT_EQ(view->NextLevelText(), GetParam().next);

    // The numbers are written when the level is built only.
    levelIndex->SetValue(GetParam().levelIndex ^ 1);
    // XOR with 1 flips the lowest bit, so the new index differs from the old one and cannot
    // overflow, even at 2147483647. From 41 it gives 40, and a text that followed the index would
    // now read "41" instead of "42".
    EXPECT_EQ(view->CurrentLevelText(), GetParam().current);
}

// The number shown is the index plus one. For 2147483647 that is 2147483648, which a 32-bit int
// cannot hold, so the sum has to be made in a wider type.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RoadMapNumbersTest,
    ::testing::Values(NumbersRow{"FirstLevel", 0, "1", "2"},
                      NumbersRow{"FortySecondLevel", 41, "42", "43"},
                      // Past 32 bits, the numbers go on; after the last
                      // index the next is the one Continue goes to.
                      NumbersRow{"LastIndexButOne", 2147483646, "2147483647", "2147483648"},
                      NumbersRow{"LastIndex", 2147483647, "2147483648", kNumberAfterTheLastIndex}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Event { MoveOnToSecond, MoveOnToThird, Win };

struct SequenceRow {
    const char* name;
    int enemyTowers;
    std::vector<Event> events;
    // The expected cells in the order CellsLit gives them, one per enemy tower.
    std::vector<bool> lit;
};

class RoadMapSequenceTest : public RoadMapTest,
                            public ::testing::WithParamInterface<SequenceRow> {};

TEST_P(RoadMapSequenceTest, LightsCellsOfPassedTowers) {
    const SequenceRow& row = GetParam();
    CreateRoadMap(row.enemyTowers);
    for (Event event : row.events) {
        switch (event) {
            case Event::MoveOnToSecond:
                MoveOnTo(1);
                break;
            case Event::MoveOnToThird:
                MoveOnTo(2);
                break;
            case Event::Win:
                // A win lights the cells that are still dark, however few towers were passed: in
                // WinWithDarkCells no move comes first and all three light up.
                onLevelWin->Notify();
                break;
        }
    }
    // Checked once, after the last event; for a row without events this is the state right after
    // building.
    EXPECT_EQ(view->CellsLit(), row.lit);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RoadMapSequenceTest,
    ::testing::Values(SequenceRow{"OneTowerBuilt", 1, {}, {false}},
                      SequenceRow{"OneTowerWon", 1, {Event::Win}, {true}},
                      SequenceRow{"ThreeTowersBuilt", 3, {}, {false, false, false}},
                      // A count equal to a cell's index leaves that cell dark.
                      SequenceRow{
                          "FirstTowerCleared", 3, {Event::MoveOnToSecond}, {true, false, false}},
                      SequenceRow{"SecondTowerCleared",
                                  3,
                                  {Event::MoveOnToSecond, Event::MoveOnToThird},
                                  {true, true, false}},
                      SequenceRow{"ThreeTowersWon",
                                  3,
                                  {Event::MoveOnToSecond, Event::MoveOnToThird, Event::Win},
                                  {true, true, true}},
                      SequenceRow{"WinWithDarkCells", 3, {Event::Win}, {true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadMapTest, LostLevelKeepsItsCellsAndTheRestartStartsDark) {
    CreateRoadMap(3);
    MoveOnTo(1);
    ASSERT_EQ(view->CellsLit(), (std::vector<bool>{true, false, false}));
    // A loss reaches the road map only as the end of its level.
    runtime.Frame();
    EXPECT_EQ(view->CellsLit(), (std::vector<bool>{true, false, false}));

    // Taken before Dispose, since this handle can still tell afterwards whether the view is gone,
    // which the plain view pointer cannot.
    Engine::Ref<Game::UI::RoadMapUIView> old = roadMap->GetView();
    roadMap->Dispose();
    runtime.Frame();
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(uiRoot->childCount(), 0);

    // The current tower is still the old level's second one at this call. CreateRoadMap sets it to
    // the new level's first tower before making the entity, so no cell starts lit.
    CreateRoadMap(3);
    EXPECT_EQ(view->CellsLit(), (std::vector<bool>{false, false, false}));
    // The fresh road map answers the shared win trigger on its own.
    onLevelWin->Notify();
    EXPECT_EQ(view->CellsLit(), (std::vector<bool>{true, true, true}));
}

TEST_F(RoadMapTest, CellsEndWithTheViewEvenWithoutTheEntity) {
    CreateRoadMap(2);
    // The handle is taken while the view lives, as the way to the cell leads through it.
    Engine::Ref<Engine::GameObject> firstCell =
        view->transform().Find("Cells")->GetChild(0)->gameObject().shared_from_this();
    // The view goes without the entity being disposed, so the entity must cope with a missing view
    // in the notification and the Dispose below.
    Engine::Destroy(view->gameObject());
    runtime.Frame();
    EXPECT_FALSE(firstCell.IsAlive());
    // Later counts reach no cell and disposing the entity afterwards is harmless.
    onLevelWin->Notify();
    roadMap->Dispose();
    runtime.Frame();
}

struct RowCase {
    const char* name;
    int children;
    // The expected x of each child. Six children at 50 apart would span 5 * 50 = 250, more than
    // the 200 allowed, so the gap shrinks to 200 / 5 = 40 and they run from -100 to 100. Three
    // span only 100 and keep their gap, and a single child has no gap and sits at 0.
    std::vector<float> xs;
};

class RowLayoutTest : public ::testing::TestWithParam<RowCase>,
                      protected CamuiTest::UiTestRuntime {};

TEST_P(RowLayoutTest, CentresChildrenAndSqueezesLongRows) {
    auto row = Engine::Instantiate<Game::UI::RowLayout>(
        runtime.templates().Load("ui/row_layout.json"), CamuiTest::MakeUiRoot().Get());
    for (int i = 0; i < GetParam().children; ++i) {
        auto& child = Engine::CreateGameObject("Child", &row->transform());
        // A start away from the row shows that Arrange sets both coordinates: a child it skipped
        // would keep its 99.
        child.transform().SetLocalPosition({99, 99, 0});
    }
    row->Arrange();
    std::vector<float> xs;
    for (Engine::Transform* child : row->transform().children()) {
        xs.push_back(child->localPosition().x);
        EXPECT_FLOAT_EQ(child->localPosition().y, 0);
    }
    // Stops here on a different count, because the loop below indexes the expected list by the
    // size of xs.
    ASSERT_EQ(xs.size(), GetParam().xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], GetParam().xs[i], 1e-4) << i;
}

// The fixture row spaces centres 50 pixels apart and spans at most 200 pixels.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowLayoutTest,
    ::testing::Values(RowCase{"Single", 1, {0}}, RowCase{"Three", 3, {-50, 0, 50}},
                      RowCase{"SqueezedSix", 6, {-100, -60, -20, 20, 60, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal must come from Load itself, before any row is arranged. A plain TEST has no fixture,
// hence the local runtime.
TEST(RowLayout, RefusesNonPositiveSpacing) {
    CamuiTest::UiTestRuntime setup;
    EXPECT_THROW((void)setup.runtime.templates().Load("ui/row_layout_bad_spacing.json"),
                 Engine::ContentError);
}

}  // namespace
