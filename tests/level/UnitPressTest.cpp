#include <gtest/gtest.h>

#include <string>

#include "engine/input/Physics.h"
#include "level/LevelTestWorld.h"
#include "level/UnitSettleMotion.h"
#include "level/UnitView.h"

namespace LevelTest {
namespace {

// Where the player sees the unit: the middle of its collider, as last drawn.
Engine::Vector2 DrawnAt(const Game::UnitViewBase& view) {
    auto collider = view.GetComponent<Engine::BoxCollider>();
    return LevelWorld::ScreenOf(collider ? collider->WorldCenter() : view.transform().position());
}

// Lets go of the first player unit over `target` (the release frame runs too).
void DropFirstUnitAt(LevelWorld& world, Engine::Vector2 target) {
    auto& pointer = world.runtime().pointer();
    pointer.Press(world.ScreenOf(kPlayerTower, 1));
    world.Frames(1);
    pointer.Move(target);
    world.Frames(1);
    pointer.Release(target);
    world.Frames(1);
}

enum class PressAt { Floor, Figure };

// Presses once and tells whether that press picked up `unit`.
bool PressPicksUp(LevelWorld& world, PressAt at, TowerRef tower, int floor,
                  const GameData::UnitInfo* unit) {
    Game::UnitViewBase* view = world.ViewOf(unit);
    const Engine::Vector2 point =
        at == PressAt::Floor ? world.ScreenOf(tower, floor) : DrawnAt(*view);
    world.runtime().pointer().Press(point);
    world.Frames(1);
    return world.level().draggedUnit()->Value() == unit;
}

const char* Name(PressAt at) {
    return at == PressAt::Floor ? "at its floor" : "where it is drawn";
}

// A refused drop glides home for a few frames; a press at any of them, on the floor or on the
// unit where it shows, takes the unit again.
TEST(UnitPress, GrabsAUnitGlidingHomeAtEveryFrame) {
    const int glideFrames = static_cast<int>(Game::UnitSettleMotion::kSeconds * 60) + 2;
    for (PressAt at : {PressAt::Floor, PressAt::Figure}) {
        for (int frame = 0; frame <= glideFrames; ++frame) {
            SCOPED_TRACE(std::string(Name(at)) + ", frame " + std::to_string(frame));
            LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemyGiant(5)}}));
            const auto* hero = world.DefinedUnit(kPlayerTower, 1);
            DropFirstUnitAt(world, world.ScreenOf(EnemyTower(0), 1));
            world.Frames(frame);
            EXPECT_TRUE(PressPicksUp(world, at, kPlayerTower, 1, hero));
        }
    }
}

// After a won fight the winner stands aside in the contested floor until the loser goes; a
// press on that floor, or on the winner, takes the winner at every frame of it.
TEST(UnitPress, GrabsAWinnerStandingAsideAtEveryFrame) {
    const int fightFrames = 14;
    for (PressAt at : {PressAt::Floor, PressAt::Figure}) {
        for (int frame = 0; frame <= fightFrames; ++frame) {
            SCOPED_TRACE(std::string(Name(at)) + ", frame " + std::to_string(frame));
            LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5), EnemySoldier(1)}}));
            const auto* hero = world.DefinedUnit(kPlayerTower, 1);
            DropFirstUnitAt(world, world.ScreenOf(EnemyTower(0), 1));
            ASSERT_EQ(world.UnitIn(EnemyTower(0), 1), hero);
            world.Frames(frame);
            EXPECT_TRUE(PressPicksUp(world, at, EnemyTower(0), 1, hero));
        }
    }
}

// A unit picked up on its way home and dropped on a new floor stands where that floor puts
// it, not on the path of the old glide.
TEST(UnitPress, AGlideCutShortByAPickUpIsOver) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemyGiant(5), EnemySoldier(1)}}));
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);
    DropFirstUnitAt(world, world.ScreenOf(EnemyTower(0), 1));
    world.Frames(1);
    ASSERT_TRUE(PressPicksUp(world, PressAt::Floor, kPlayerTower, 1, hero));
    const Engine::Vector2 foe = world.ScreenOf(EnemyTower(0), 2);
    world.runtime().pointer().Move(foe);
    world.Frames(1);
    world.runtime().pointer().Release(foe);
    world.Frames(2);
    ASSERT_EQ(world.UnitIn(EnemyTower(0), 2), hero);
    EXPECT_EQ(world.ViewOf(hero)->transform().localPosition(),
              (Engine::Vector3{-Game::UnitViewBase::kFightStandOff, 0, 0}))
        << "standing aside in the fight";
}

// A winner that fights again before its first fight's 0.2 s are over stands aside for the
// second fight as long as that one lasts: the first fight's return does not pull it back.
TEST(UnitPress, TheStandAsideBelongsToTheLatestFight) {
    LevelWorld world(
        MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5), EnemySoldier(1), EnemySoldier(1)}}));
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);
    DropFirstUnitAt(world, world.ScreenOf(EnemyTower(0), 1));
    // The second drop comes 0.1 s after the first.
    auto& pointer = world.runtime().pointer();
    world.Frames(3);
    pointer.Press(world.ScreenOf(EnemyTower(0), 1));
    world.Frames(1);
    pointer.Move(world.ScreenOf(EnemyTower(0), 2));
    world.Frames(1);
    pointer.Release(world.ScreenOf(EnemyTower(0), 2));
    world.Frames(1);
    ASSERT_EQ(world.UnitIn(EnemyTower(0), 2), hero);
    const auto* foe = world.DefinedUnit(EnemyTower(0), 2);
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " of the second fight");
        Game::UnitViewBase* loser = world.ViewOf(foe);
        ASSERT_NE(loser, nullptr);
        const float heroX = world.ViewOf(hero)->transform().Find("badges")->position().x;
        const float foeX = loser->transform().Find("badges")->position().x;
        EXPECT_GT(foeX - heroX, 0.8f) << "two badges side by side";
        world.Frames(1);
    }
}

}  // namespace
}  // namespace LevelTest
