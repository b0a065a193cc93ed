/*
 * Builds complete levels from small unit lists and checks what stands in the runtime at chosen
 * moments: during the build, after it, after some frames, while a unit is held, and once the level
 * is disposed. Constructing a LevelWorld runs the whole build, so a test either reads the result
 * straight after or hooks in through the options to watch from inside. Input is scripted on the
 * runtime's pointer, and frames must be run for the level to act on it. The last test does without
 * a LevelWorld and drives a lone LevelView on a bare runtime.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "camera/CameraEntity.h"
#include "engine/objects/Scene.h"
#include "level/LevelTestWorld.h"
#include "level/LevelView.h"
#include "level/UnitView.h"
#include "towers/TowerView.h"
#include "tutorial/HintDragMotion.h"
#include "tutorial/TutorialView.h"

namespace LevelTest {
namespace {

using GameData::GameState;

// Walks the runtime's whole object list on each call, so a count is a snapshot of that moment;
// handlers call it in the middle of a build.
int CountComponents(Engine::Runtime& runtime, bool (*matches)(const Engine::GameObject&)) {
    int count = 0;
    for (const auto& object : runtime.objects()) {
        // An object marked destroyed can still be in the list, and must not count as standing.
        if (!object->IsDestroyed() && matches(*object))
            ++count;
    }
    return count;
}

// Asked of every object, including those with no such component, for which the handle is simply
// not alive.
bool IsUnit(const Engine::GameObject& object) {
    return object.GetComponent<Game::UnitViewBase>().IsAlive();
}
bool IsTower(const Engine::GameObject& object) {
    return object.GetComponent<Game::TowerViewBase>().IsAlive();
}

// The rules act first: the start notice, the first enemy tower and the request for play all
// come before any unit or tower exists, so the game state is ACTION when the first unit is
// built.
TEST(LevelBuild, RulesStartTheLevelBeforeAnythingIsBuilt) {
    // The counts start at -1, which no count can be, so a notice that never comes fails the
    // comparison with 0 instead of passing unseen.
    struct Seen {
        int unitsAtStart = -1;
        int towersAtPlay = -1;
        std::vector<std::string> linesAtPlay;
        // The handles are kept here because letting go of one ends its subscription.
        std::vector<Orbant::Framework::DisposablePtr> watching;
    } seen;
    LevelWorld::Options options;
    // Both notices are raised inside the LevelWorld constructor. Subscribing once it has returned
    // would be too late to hear either.
    options.beforeBuild = [&seen](LevelWorld& world) {
        seen.watching.push_back(world.onStart->Subscribe(
            [&seen, &world] { seen.unitsAtStart = CountComponents(world.runtime(), IsUnit); }));
        seen.watching.push_back(world.onStartCalled->Subscribe([&seen, &world] {
            seen.towersAtPlay = CountComponents(world.runtime(), IsTower);
            seen.linesAtPlay = world.lines();
        }));
    };
    LevelWorld world(MakeLevel({PlayerSoldier(3), PlayerSoldier(4)},
                               {{EnemySoldier(1)}, {EnemyGiant(2), EnemySoldier(3)}}),
                     options);

    EXPECT_EQ(seen.unitsAtStart, 0);
    EXPECT_EQ(seen.towersAtPlay, 0);
    EXPECT_EQ(seen.linesAtPlay, std::vector<std::string>{"Current Enemy Tower Set"});
    EXPECT_EQ(world.gameState->Value(), GameState::ACTION);
    // Two player soldiers plus one and two enemies make 5 units; one player tower plus two enemy
    // towers make 3.
    EXPECT_EQ(CountComponents(world.runtime(), IsUnit), 5);
    EXPECT_EQ(CountComponents(world.runtime(), IsTower), 3);
    EXPECT_EQ(world.CountObjectsNamed("LevelView"), 1);
    EXPECT_EQ(world.level().remainingEnemies(), 3);
    EXPECT_EQ(world.level().currentEnemyTower()->Value(), world.info().enemyTowers[0].get());
    EXPECT_EQ(world.level().unitsByTowerBlocks()->Count(), 5);
    for (int floor = 1; floor <= 2; ++floor) {
        // Floors count from 1 in the order the units were listed: floor 1 holds the soldier of 3
        // and floor 2 the soldier of 4, hence floor + 2.
        EXPECT_EQ(world.Health(world.DefinedUnit(kPlayerTower, floor)), floor + 2);
    }
}

// The first world sits in its own scope, so it is gone before the second one is built.
TEST(LevelBuild, BuildsTheTutorialOnlyWhenTheLevelNamesOne) {
    {
        LevelWorld without(MakeLevel({PlayerSoldier(3)}, {{EnemySoldier(1)}}));
        EXPECT_EQ(without.CountObjectsNamed("TutorialHint"), 0);
    }
    LevelWorld::Options options;
    options.tutorial = "templates/tutorial_first_drag.json";
    LevelWorld withHint(MakeLevel({PlayerSoldier(3)}, {{EnemySoldier(1)}}), options);
    EXPECT_EQ(withHint.CountObjectsNamed("TutorialHint"), 1);
    withHint.DisposeLevel();
    EXPECT_EQ(withHint.CountObjectsNamed("TutorialHint"), 0);
}

// The hint's hand runs from the player's soldier to the enemy of its type, where they stand on
// screen, with the words above them.
TEST(LevelBuild, TutorialHintRunsBetweenTheUnitsOnScreen) {
    LevelWorld::Options options;
    options.tutorial = "templates/tutorial_first_drag.json";
    LevelWorld world(MakeLevel({PlayerSoldier(3)}, {{EnemyGiant(2), EnemySoldier(1)}}), options);
    world.Frames(2);
    Engine::Transform* hint = nullptr;
    for (const auto& object : world.runtime().objects()) {
        if (object->name() == "TutorialHint")
            hint = &object->transform();
    }
    ASSERT_NE(hint, nullptr);
    auto hand = hint->Find("Hint/Hand")->GetComponent<Game::HintDragMotion>();
    ASSERT_TRUE(hand);
    const Engine::Vector2 soldier = world.ScreenOf(kPlayerTower, 1);
    // The soldier is listed second in its tower, behind a giant, so the hint has to pass over
    // floor 1 and pick floor 2 by type.
    const Engine::Vector2 enemy = world.ScreenOf(EnemyTower(0), 2);
    // At the unit's figure, which stands in the block whose centre the references aim at.
    EXPECT_NEAR(hand->from.x, soldier.x, 5);
    EXPECT_NEAR(hand->from.y, soldier.y, 40);
    EXPECT_NEAR(hand->to.x, enemy.x, 5);
    EXPECT_NEAR(hand->to.y, enemy.y, 40);
    // Screen y grows downwards, so the smaller y is the higher end of the hand's path. With ends
    // at 600 and 500 the bubble would have to be above 400.
    EXPECT_LT(hint->Find("Hint/Bubble")->position().y, std::min(hand->from.y, hand->to.y) - 100);
    EXPECT_GT(hint->Find("Hint/Bubble")->position().y, 200) << "under the top band";
}

// A tutorial that names its floors points from one to the other, and stays there while the
// player holds a unit: the hint is anchored to floors, not to the units it names.
TEST(LevelBuild, TutorialHintStaysOnItsFloorsWhileAUnitIsHeld) {
    LevelWorld::Options options;
    options.tutorial = "templates/tutorial_merge.json";
    LevelWorld world(MakeLevel({PlayerSoldier(3), PlayerSoldier(4)}, {{EnemySoldier(6)}}), options);
    world.Frames(2);
    Engine::Transform* hint = nullptr;
    for (const auto& object : world.runtime().objects()) {
        if (object->GetComponent<Game::TutorialView>())
            hint = &object->transform();
    }
    ASSERT_NE(hint, nullptr);
    auto hand = hint->Find("Hint/Hand")->GetComponent<Game::HintDragMotion>();
    ASSERT_TRUE(hand);
    // Both ends are floors of the player's own tower, and the hint aims at exactly these points,
    // so a tolerance of 1 is enough.
    const Engine::Vector2 from = world.ScreenOf(kPlayerTower, 1);
    const Engine::Vector2 to = world.ScreenOf(kPlayerTower, 2);
    EXPECT_NEAR(hand->from.x, from.x, 1);
    EXPECT_NEAR(hand->from.y, from.y, 1);
    EXPECT_NEAR(hand->to.x, to.x, 1);
    EXPECT_NEAR(hand->to.y, to.y, 1);
    // Taken before the press, as the baseline for the check made while the unit is held.
    const float bubbleY = hint->Find("Hint/Bubble")->position().y;

    auto& pointer = world.runtime().pointer();
    pointer.Press(from);
    world.Frames(1);
    // Without a unit really in hand, the checks for drift below would pass while proving nothing.
    ASSERT_NE(world.level().draggedUnit()->Value(), nullptr);
    pointer.Move({270, 300});
    world.Frames(3);
    EXPECT_NEAR(hand->from.x, from.x, 1) << "no drift with the held unit";
    EXPECT_NEAR(hand->from.y, from.y, 1);
    EXPECT_NEAR(hand->to.y, to.y, 1);
    EXPECT_FLOAT_EQ(hint->Find("Hint/Bubble")->position().y, bubbleY);
}

TEST(LevelBuild, WithAPreviewPlayStartsWhenTheCameraEndsIt) {
    auto level = MakeLevel({PlayerSoldier(3)}, {{EnemySoldier(1)}, {EnemySoldier(1)}});
    level->showPreview = true;
    LevelWorld world(std::move(level));
    EXPECT_EQ(world.gameState->Value(), GameState::PREVIEW);
    // The limit of 1200 frames turns a preview that never ends into a failure rather than a hang.
    // The loop stops at the first change of state, so the check after it sees the state that
    // directly follows PREVIEW.
    for (int frame = 0; frame < 1200 && world.gameState->Value() == GameState::PREVIEW; ++frame)
        world.Frames(1);
    EXPECT_EQ(world.gameState->Value(), GameState::ACTION);
}

// A scenery scene comes before the towers and goes only after every child of the level has
// been disposed.
TEST(LevelBuild, LoadsTheSceneryFirstAndUnloadsItLast) {
    auto level = MakeLevel({PlayerSoldier(3)}, {{EnemySoldier(1)}});
    level->environmentSceneName = "hills";
    // Content paths must stay inside their folder after links, so the shipped templates are
    // copied beside the fixture's scenery rather than linked.
    struct ScratchFolder {
        // The process id keeps test processes running at the same time out of each other's folder.
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("stacksiege-scenery-" + std::to_string(::getpid()));
        ScratchFolder() {
            // A folder left by an earlier process with the same id would make the copies below
            // fail, since they do not overwrite existing files.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            std::filesystem::copy(std::filesystem::path(STACKSIEGE_CONTENT_DIR) / "templates",
                                  dir / "templates", std::filesystem::copy_options::recursive);
            std::filesystem::copy(std::string(STACKSIEGE_FIXTURES_DIR) + "/level/scenes",
                                  dir / "scenes", std::filesystem::copy_options::recursive);
        }
        ~ScratchFolder() {
            // The overload taking an error code does not throw on a failed removal; an exception
            // leaving a destructor would end the whole test run.
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } content;
    LevelWorld::Options options;
    options.contentDir = content.dir;
    // Declared after the scratch folder, so the world is destroyed first and its content stays on
    // disk for as long as it lives.
    LevelWorld world(std::move(level), options);

    const auto& objects = world.runtime().objects();
    // The list's size stands for not found, being one past the last valid index. The loop keeps
    // the lowest index of each kind, and a lower index is taken to mean built earlier.
    size_t hill = objects.size();
    size_t firstTower = objects.size();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->name() == "Hill")
            hill = std::min(hill, i);
        if (IsTower(*objects[i]))
            firstTower = std::min(firstTower, i);
    }
    ASSERT_LT(hill, objects.size());
    EXPECT_LT(hill, firstTower);
    EXPECT_EQ(Engine::SceneManager::LoadedScenes(), std::vector<std::string>{"hills"});

    world.DisposeLevel();
    EXPECT_TRUE(Engine::SceneManager::LoadedScenes().empty());
    EXPECT_EQ(world.CountObjectsNamed("Hill"), 0);
    EXPECT_EQ(world.CountObjectsNamed("Cloud"), 0);
    EXPECT_EQ(CountComponents(world.runtime(), IsTower), 0);
    EXPECT_EQ(CountComponents(world.runtime(), IsUnit), 0);
}

// The list of loaded scenes is asked of the SceneManager class, not of a world, so it is checked
// both after the build and after disposal.
TEST(LevelBuild, WithoutSceneryNoSceneIsLoaded) {
    LevelWorld world(MakeLevel({PlayerSoldier(3)}, {{EnemySoldier(1)}}));
    EXPECT_TRUE(Engine::SceneManager::LoadedScenes().empty());
    world.DisposeLevel();
    EXPECT_TRUE(Engine::SceneManager::LoadedScenes().empty());
}

// A press and release in place: over a unit's own block it is refused, over an enemy or the
// sky it starts nothing; the layout never changes.
TEST(LevelInput, PressAndReleaseInPlaceChangesNothing) {
    LevelWorld world(MakeLevel({PlayerSoldier(3)}, {{EnemySoldier(1)}}));
    auto& pointer = world.runtime().pointer();
    const Engine::Vector2 spots[] = {
        world.ScreenOf(kPlayerTower, 1), world.ScreenOf(EnemyTower(0), 1), {270, 40}};
    for (const Engine::Vector2 spot : spots) {
        pointer.Press(spot);
        // The press gets a frame of its own before the release, so the two are not handled in the
        // same frame.
        world.Frames(1);
        pointer.Release(spot);
        world.Frames(3);
    }
    // Three releases give two lines: the player's block and the enemy's each log one, the sky
    // none.
    EXPECT_EQ(world.CountLines("OnInputEndOnTowerBlock"), 2);
    EXPECT_EQ(world.level().draggedUnit()->Value(), nullptr);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), world.DefinedUnit(kPlayerTower, 1));
}

// Every release ends its press exactly once, wherever it lands and whatever was pressed.
TEST(LevelView, EveryReleaseNotifiesOnce) {
    auto runtime = MakeRuntime();
    auto onInputEnd = std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    int ends = 0;
    auto subscription = onInputEnd->Subscribe([&ends] { ++ends; });
    Engine::CreateGameObject("LevelView")
        .AddComponent<Game::LevelView>()
        .SetCtx({.onInputEnd = onInputEnd});

    auto& pointer = runtime->pointer();
    pointer.Press({100, 100});
    runtime->Frame();
    EXPECT_EQ(ends, 0) << "a press is not the end of one";
    pointer.Release({100, 100});
    runtime->Frame();
    // The second frame has no new input. A view that notified on every frame with the pointer up
    // would bring the count to 2 here.
    runtime->Frame();
    EXPECT_EQ(ends, 1);
    // This time the pointer travels before letting go, so the release lands far from its press and
    // must still count once.
    pointer.Press({300, 700});
    pointer.Move({20, 20});
    runtime->Frame();
    pointer.Release({20, 20});
    runtime->Frame();
    runtime->Frame();
    EXPECT_EQ(ends, 2);
    // The runtime was declared first and would be destroyed last, after the counter and the
    // subscription; shutting it down here happens while both still exist.
    runtime->Shutdown();
}

}  // namespace
}  // namespace LevelTest
