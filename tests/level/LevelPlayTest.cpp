#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/Shapes.h"
#include "engine/input/Physics.h"
#include "engine/objects/Animator.h"
#include "level/LevelTestWorld.h"
#include "level/UnitView.h"
#include "rules/Level.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerView.h"

namespace LevelTest {
namespace {

using GameData::GameState;

constexpr float kTolerance = 1e-3f;

// A drop inside the player's tower: a merge empties an own block, and the survivor can then
// move into it; neither changes a tower.
TEST(LevelPlay, MoveWithinThePlayerTowerChangesNoTower) {
    LevelWorld world(MakeLevel({PlayerSoldier(3), PlayerSoldier(4)}, {{EnemySoldier(50)}}));
    const auto* bottom = world.DefinedUnit(kPlayerTower, 1);

    world.DragBlocks(kPlayerTower, 2, kPlayerTower, 1);
    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 2);

    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), nullptr);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 2), bottom);
    EXPECT_EQ(world.CountLines("The unit has been replaced to empty block"), 1);
    auto player = world.level().playerTowerView();
    EXPECT_EQ(player->builtFloorsNumber(), 2);
    EXPECT_EQ(world.level().enemyTowerView(0)->builtFloorsNumber(), 1);
    EXPECT_FALSE(world.Block(EnemyTower(0), 1).IsDestroyedFloor());
    // The unit now rides in its new block, seated at the block's origin.
    Game::UnitViewBase* view = world.ViewOf(bottom);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform().parent(), &world.Block(kPlayerTower, 2).transform());
    EXPECT_EQ(view->transform().localPosition(), Engine::Vector3::Zero());
}

TEST(LevelPlay, MergeAddsHealthRemovesTheDraggedUnitAndEmptiesItsBlock) {
    LevelWorld world(MakeLevel({PlayerSoldier(3), PlayerSoldier(4)}, {{EnemySoldier(50)}}));
    const auto* dragged = world.DefinedUnit(kPlayerTower, 1);
    const auto* survivor = world.DefinedUnit(kPlayerTower, 2);

    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 2);

    EXPECT_EQ(world.Health(survivor), 7);
    EXPECT_EQ(world.Health(dragged), 3) << "a removed unit keeps its last health";
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), nullptr);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 2), survivor);
    EXPECT_EQ(world.ViewOf(dragged), nullptr);
    EXPECT_NE(world.ViewOf(survivor), nullptr);
    EXPECT_EQ(world.CountLines("The units has been merged"), 1);
    EXPECT_EQ(world.level().playerTowerView()->builtFloorsNumber(), 2)
        << "an own block gains nothing";
    // The merge effect plays at once on the survivor and is gone 2 s later.
    EXPECT_EQ(world.CountObjectsNamed("MergeFx"), 1);
    world.RunFor(2.05);
    EXPECT_EQ(world.CountObjectsNamed("MergeFx"), 0);
}

// Leaving a captured enemy floor hands that floor over: the enemy tower loses it (the floors
// above slide down with their units, and so does the top) and the player's tower gains an
// empty floor on top.
TEST(LevelPlay, LeavingACapturedEnemyFloorMovesItToThePlayerTower) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5), EnemySoldier(40)}}));
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);
    const auto* upper = world.DefinedUnit(EnemyTower(0), 2);
    auto enemy = world.level().enemyTowerView(0);
    auto player = world.level().playerTowerView();
    const float enemyTopY = enemy->towerTop()->position().y;

    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    world.RunFor(0.25);
    ASSERT_EQ(world.UnitIn(EnemyTower(0), 1), hero);
    EXPECT_EQ(player->builtFloorsNumber(), 1) << "leaving an own block gains nothing";

    world.DragBlocks(EnemyTower(0), 1, kPlayerTower, 1);

    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), hero);
    EXPECT_TRUE(world.Block(EnemyTower(0), 1).IsDestroyedFloor());
    EXPECT_EQ(world.CountObjectsNamed("BlockPoofFx"), 1);
    ASSERT_EQ(player->builtFloorsNumber(), 2);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 2), nullptr);
    EXPECT_EQ(world.Block(kPlayerTower, 2).floorNumber(), 2);
    EXPECT_NEAR(player->towerTop()->position().y, 1.1f + 2.2f * 2, kTolerance)
        << "the top jumps at once";
    EXPECT_EQ(world.level().towerBlocksByTowers()->at(world.info().playerTower.get()).Count(), 2);

    world.RunFor(0.35);
    EXPECT_NEAR(world.Block(EnemyTower(0), 2).transform().position().y, 1.1f, kTolerance);
    EXPECT_NEAR(world.ViewOf(upper)->transform().position().y, 1.1f, kTolerance)
        << "the unit rides down";
    EXPECT_NEAR(enemy->towerTop()->position().y, enemyTopY - 2.2f, kTolerance);
    EXPECT_EQ(world.Block(EnemyTower(0), 2).floorNumber(), 2) << "floor numbers never change";

    // The gained floor takes a unit like any own floor: its record is the one the rules made.
    EXPECT_EQ(world.level().rulesLevel()->Find({-1, 2})->block, world.BlockInfo(kPlayerTower, 2));
    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 2);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 2), hero);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), nullptr);
}

struct FightRow {
    const char* name;
    int player;
    int enemy;
    bool playerWins;
    int winnerHealth;
};

class LevelFight : public testing::TestWithParam<FightRow> {};

TEST_P(LevelFight, ResolvesHealthAndRemovesTheLoserAfterTwoTenths) {
    const FightRow& row = GetParam();
    // A second enemy keeps the level going after the fight.
    LevelWorld world(
        MakeLevel({PlayerSoldier(row.player)}, {{EnemySoldier(row.enemy), EnemySoldier(900)}}));
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);
    const auto* foe = world.DefinedUnit(EnemyTower(0), 1);

    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);

    EXPECT_EQ(world.CountLines("Fight Start"), 1);
    EXPECT_EQ(world.UnitIn(EnemyTower(0), 1), hero)
        << "the contested block records the player's unit";
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), nullptr);
    EXPECT_EQ(world.Health(row.playerWins ? hero : foe), row.winnerHealth);
    EXPECT_EQ(world.losses, row.playerWins ? 0 : 1) << "a loss is announced at once";
    EXPECT_EQ(world.level().remainingEnemies(), row.playerWins ? 1 : 2);
    const auto* loser = row.playerWins ? foe : hero;
    const auto* winner = row.playerWins ? hero : foe;
    auto winnerView = world.ViewOf(winner)->GetComponent<Engine::Animator>();
    ASSERT_TRUE(winnerView.IsAlive());
    EXPECT_EQ(winnerView->lastTrigger(), "Attack");
    EXPECT_NE(world.ViewOf(loser), nullptr) << "the loser stays until the post-fight step";

    // The drag ended 2 frames after the fight; the step comes 0.2 s after it.
    world.RunFor(0.2 - 3.0 / 60.0);
    EXPECT_NE(world.ViewOf(loser), nullptr);
    world.RunFor(2.0 / 60.0);
    EXPECT_EQ(world.ViewOf(loser), nullptr);
    EXPECT_EQ(world.CountObjectsNamed("DeathFx"), 1) << "the death puff outlives the unit";
    EXPECT_NE(world.ViewOf(winner), nullptr);
    EXPECT_EQ(world.wins, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelFight,
                         testing::Values(FightRow{"Stronger", 7, 5, true, 12},
                                         FightRow{"Equal", 5, 5, true, 10},
                                         FightRow{"Weaker", 5, 7, false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MismatchRow {
    const char* name;
    UnitSpec target;
    bool targetIsEnemy;
};

class LevelTypeMismatch : public testing::TestWithParam<MismatchRow> {};

TEST_P(LevelTypeMismatch, RefusesAndPutsTheUnitBack) {
    const MismatchRow& row = GetParam();
    const TowerSpec player =
        row.targetIsEnemy ? TowerSpec{PlayerSoldier(9)} : TowerSpec{PlayerSoldier(9), row.target};
    const std::vector<TowerSpec> enemies = row.targetIsEnemy
                                               ? std::vector<TowerSpec>{{row.target}}
                                               : std::vector<TowerSpec>{{EnemySoldier(1)}};
    LevelWorld world(MakeLevel(player, enemies));
    const TowerRef targetTower = row.targetIsEnemy ? EnemyTower(0) : kPlayerTower;
    const int targetFloor = row.targetIsEnemy ? 1 : 2;
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);

    world.DragBlocks(kPlayerTower, 1, targetTower, targetFloor);

    EXPECT_EQ(world.CountLines("The units have different types. Replacement didn't happen"), 1);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), hero);
    EXPECT_EQ(world.UnitIn(targetTower, targetFloor), world.DefinedUnit(targetTower, targetFloor));
    EXPECT_EQ(world.Health(hero), 9);
    Game::UnitViewBase* view = world.ViewOf(hero);
    EXPECT_EQ(view->transform().parent(), &world.Block(kPlayerTower, 1).transform());
    world.RunFor(Game::UnitSettleMotion::kSeconds);
    EXPECT_EQ(view->transform().localPosition(), Engine::Vector3::Zero());
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelTypeMismatch,
                         testing::Values(MismatchRow{"EnemyGiant", EnemyGiant(1), true},
                                         MismatchRow{"OwnGiant", PlayerGiant(1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelPlay, DropOnTheOwnBlockIsRefused) {
    LevelWorld world(MakeLevel({PlayerSoldier(9)}, {{EnemySoldier(1)}}));
    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 1);
    EXPECT_EQ(
        world.CountLines("The previous and the old block are the same. Replacement didn't happen"),
        1);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), world.DefinedUnit(kPlayerTower, 1));
}

TEST(LevelPlay, PressOnAnEnemyIsReportedButStartsNoDrag) {
    LevelWorld world(MakeLevel({PlayerSoldier(9)}, {{EnemySoldier(1)}}));
    world.runtime().pointer().Press(world.ScreenOf(EnemyTower(0), 1));
    world.Frames(1);
    EXPECT_EQ(world.CountLines("onInputBegin on Unit"), 1);
    EXPECT_EQ(world.level().draggedUnit()->Value(), nullptr);
}

class LevelPressOutsideAction : public testing::TestWithParam<GameState> {};

TEST_P(LevelPressOutsideAction, StartsNoDrag) {
    LevelWorld world(MakeLevel({PlayerSoldier(9)}, {{EnemySoldier(1)}}));
    world.gameState->SetValue(GetParam());
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    EXPECT_EQ(world.level().draggedUnit()->Value(), nullptr);
    EXPECT_EQ(world.CountLines("TryingToReplaceUnit"), 0);
    EXPECT_EQ(world.UnitIn(EnemyTower(0), 1), world.DefinedUnit(EnemyTower(0), 1));
}

INSTANTIATE_TEST_SUITE_P(States, LevelPressOutsideAction,
                         testing::Values(GameState::PREVIEW, GameState::WIN, GameState::GAMEOVER),
                         [](const auto& info) { return GameData::ToString(info.param); });

TEST(LevelPlay, ReleaseOverNothingClearsTheDragNextFrameAndChangesNothing) {
    LevelWorld world(MakeLevel({PlayerSoldier(9)}, {{EnemySoldier(1)}}));
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);
    auto& pointer = world.runtime().pointer();
    const Engine::Vector2 sky{270, 40};

    pointer.Press(world.ScreenOf(kPlayerTower, 1));
    world.Frames(1);
    ASSERT_EQ(world.level().draggedUnit()->Value(), hero);
    pointer.Move(sky);
    world.Frames(1);
    pointer.Release(sky);
    world.Frames(1);
    EXPECT_EQ(world.level().draggedUnit()->Value(), hero) << "cleared only on the next frame";
    world.Frames(1);
    EXPECT_EQ(world.level().draggedUnit()->Value(), nullptr);
    world.Frames(1);

    EXPECT_EQ(world.CountLines("OnInputEndOnTowerBlock"), 0);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), hero);
    // The figure glides back to its block (the rules had it there all along).
    world.RunFor(Game::UnitSettleMotion::kSeconds);
    EXPECT_EQ(world.ViewOf(hero)->transform().localPosition(), Engine::Vector3::Zero());
}

// The dragged unit keeps the world offset it had to the pointer at the press, at the depth it
// had then, lifted above the pointer so that a finger does not hide it.
TEST(LevelPlay, DraggedUnitFollowsThePointerAtItsOffset) {
    LevelWorld world(MakeLevel({PlayerSoldier(9)}, {{EnemySoldier(1)}}));
    Game::UnitViewBase* view = world.ViewOf(world.DefinedUnit(kPlayerTower, 1));
    const Engine::Vector3 start = view->transform().position();
    const Engine::Vector2 press = world.ScreenOf(kPlayerTower, 1) + Engine::Vector2{6, -9};
    auto& pointer = world.runtime().pointer();

    pointer.Press(press);
    world.Frames(1);
    pointer.Move(press + Engine::Vector2{80, -120});
    world.Frames(2);

    const Engine::Vector2 moved = LevelWorld::ScreenOf(view->transform().position());
    const Engine::Vector2 origin = LevelWorld::ScreenOf(start);
    const float lift =
        origin.y -
        LevelWorld::ScreenOf(start + Engine::Vector3{0, Game::UnitViewBase::kLiftHeight, 0}).y;
    EXPECT_GT(lift, 20) << "lifted clear of a fingertip";
    EXPECT_NEAR(moved.x - origin.x, 80, 0.05);
    EXPECT_NEAR(moved.y - origin.y, -120 - lift, 0.05);
    EXPECT_NEAR(view->transform().position().z, start.z, kTolerance);
}

// The moves the win screen weighs against par: every move, merge and fight counts once; a
// refused drop or a release over nothing does not.
TEST(LevelPlay, CountsTheMovesThatChangeTheLevel) {
    LevelWorld world(
        MakeLevel({PlayerSoldier(3), PlayerSoldier(4)}, {{EnemyGiant(1), EnemySoldier(2)}}));
    EXPECT_EQ(world.movesMade->Value(), 0);
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);  // another type: refused
    world.Drag(world.ScreenOf(kPlayerTower, 1), {270, 300});
    EXPECT_EQ(world.movesMade->Value(), 0);
    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 2);  // merge
    EXPECT_EQ(world.movesMade->Value(), 1);
    world.DragBlocks(kPlayerTower, 2, kPlayerTower, 1);  // move
    EXPECT_EQ(world.movesMade->Value(), 2);
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 2);  // fight
    EXPECT_EQ(world.movesMade->Value(), 3);
}

TEST(LevelPlay, WinIsAnnouncedTwoTenthsAfterTheLastFight) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5)}}));
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    EXPECT_EQ(world.wins, 0) << "not at the moment of the fight";
    world.RunFor(0.2 - 3.0 / 60.0);
    EXPECT_EQ(world.wins, 0);
    world.RunFor(2.0 / 60.0);
    EXPECT_EQ(world.wins, 1);
    EXPECT_EQ(world.level().remainingEnemies(), 0);
}

// Two won fights inside 0.2 s that end the level: both post-fight steps find no enemy left,
// and the level is won once.
TEST(LevelPlay, TwoFightsWithinTwoTenthsAnnounceTheWinOnce) {
    LevelWorld world(
        MakeLevel({PlayerSoldier(10), PlayerSoldier(10)}, {{EnemySoldier(1), EnemySoldier(1)}}));
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    world.DragBlocks(kPlayerTower, 2, EnemyTower(0), 2);
    EXPECT_EQ(world.CountLines("Fight Start"), 2);
    EXPECT_EQ(world.wins, 0);
    world.RunFor(0.3);
    EXPECT_EQ(world.wins, 1);
}

TEST(LevelPlay, ClearingATowerMovesOnToTheNextOne) {
    LevelWorld world(
        MakeLevel({PlayerSoldier(10), PlayerSoldier(1)}, {{EnemySoldier(1)}, {EnemySoldier(1)}}));
    const auto* first = world.info().enemyTowers[0].get();
    const auto* second = world.info().enemyTowers[1].get();
    EXPECT_EQ(world.level().currentEnemyTower()->Value(), first);
    EXPECT_EQ(world.CountLines("Current Enemy Tower Set"), 1);

    // A merge never advances the tower.
    world.DragBlocks(kPlayerTower, 2, kPlayerTower, 1);
    world.RunFor(0.3);
    EXPECT_EQ(world.level().currentEnemyTower()->Value(), first);

    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    EXPECT_EQ(world.level().currentEnemyTower()->Value(), first);
    world.RunFor(0.2);
    EXPECT_EQ(world.level().currentEnemyTower()->Value(), second);
    EXPECT_EQ(world.CountLines("Current Enemy Tower Set"), 2);
    EXPECT_EQ(world.wins, 0);
}

// After a lost fight the contested block records the defeated player unit, but the winner
// still stands in the tower: the current tower stays, whether or not another one follows.
class LevelLostFight : public testing::TestWithParam<int> {};

TEST_P(LevelLostFight, KeepsTheCurrentTower) {
    std::vector<TowerSpec> enemies(static_cast<size_t>(GetParam()), TowerSpec{EnemySoldier(5)});
    LevelWorld world(MakeLevel({PlayerSoldier(1)}, enemies));
    const auto* first = world.info().enemyTowers[0].get();
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    world.RunFor(0.3);
    EXPECT_EQ(world.losses, 1);
    EXPECT_EQ(world.gameState->Value(), GameState::GAMEOVER);
    EXPECT_EQ(world.CountLines("Current Enemy Tower Set"), 1);
    EXPECT_EQ(world.level().currentEnemyTower()->Value(), first);
    EXPECT_EQ(world.wins, 0);
}

INSTANTIATE_TEST_SUITE_P(EnemyTowers, LevelLostFight, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("OnlyTower")
                                                    : std::string("FirstOfTwo");
                         });

TEST(LevelPlay, DisposingWithinTwoTenthsOfAFightCancelsItsStep) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5)}}));
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    world.DisposeLevel();
    world.RunFor(0.5);
    EXPECT_EQ(world.wins, 0);
    EXPECT_EQ(world.CountObjectsNamed("LevelView"), 0);
    EXPECT_EQ(world.CountObjectsNamed("TowerPlayer"), 0);
    EXPECT_EQ(world.CountObjectsNamed("EnemySoldier"), 0);
}

// A unit that leaves an enemy floor it captured in a fight takes its next step from there: a
// merge with an own unit or a fight with the next enemy. Either way the enemy tower loses that
// floor (the one above slides down into its place) and the player's tower gains an empty one.
struct CapturedStepRow {
    const char* name;
    TowerSpec player;
    TowerRef target;
    int targetFloor;
    // A fight: the dragged unit survives; a merge: the unit it was dropped on.
    bool fight;
    int survivorHealth;
    int wins;
};

class LevelStepFromACapturedFloor : public testing::TestWithParam<CapturedStepRow> {};

TEST_P(LevelStepFromACapturedFloor, HandsTheFloorOver) {
    const CapturedStepRow& row = GetParam();
    LevelWorld world(MakeLevel(row.player, {{EnemySoldier(5), EnemySoldier(4)}}));
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    world.RunFor(0.25);
    const auto* survivor =
        row.fight ? world.DefinedUnit(kPlayerTower, 1) : world.UnitIn(row.target, row.targetFloor);
    ASSERT_NE(survivor, nullptr);

    world.DragBlocks(EnemyTower(0), 1, row.target, row.targetFloor);
    world.RunFor(0.5);

    EXPECT_EQ(world.Health(survivor), row.survivorHealth);
    EXPECT_TRUE(world.Block(EnemyTower(0), 1).IsDestroyedFloor());
    EXPECT_EQ(world.UnitIn(EnemyTower(0), 1), nullptr);
    auto player = world.level().playerTowerView();
    EXPECT_EQ(player->builtFloorsNumber(), static_cast<int>(row.player.size()) + 1);
    EXPECT_EQ(world.UnitIn(kPlayerTower, player->builtFloorsNumber()), nullptr);
    EXPECT_NEAR(world.Block(EnemyTower(0), 2).transform().position().y, 1.1f, kTolerance)
        << "the upper enemy floor takes the lost floor's place";
    EXPECT_EQ(world.wins, row.wins);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LevelStepFromACapturedFloor,
    testing::Values(
        // 7 beats 5 and becomes 12; merged into the own 3 it makes 15.
        CapturedStepRow{"MergeIntoAnOwnUnit",
                        {PlayerSoldier(7), PlayerSoldier(3)},
                        kPlayerTower,
                        2,
                        false,
                        15,
                        0},
        // 12 beats the upper enemy's 4 and becomes 16: the last enemy, so the level is won.
        CapturedStepRow{"FightTheNextEnemy", {PlayerSoldier(7)}, EnemyTower(0), 2, true, 16, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The hero wins two fights 8 frames apart, the second while its first lunge is still under
// way (and while it still stands aside in the first contested block, so it is pressed where it
// stands); once both lunges are over the figure stands where it stood before the first.
TEST(LevelPlay, TwoLungesInARowEndAtTheRestPose) {
    LevelWorld world(
        MakeLevel({PlayerSoldier(6)}, {{EnemySoldier(2), EnemySoldier(4), EnemySoldier(90)}}));
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);
    Engine::Transform* body = world.ViewOf(hero)->transform().Find("body");
    ASSERT_NE(body, nullptr);
    const Engine::Vector3 rest = body->localPosition();

    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 2);
    auto collider = world.ViewOf(hero)->GetComponent<Engine::BoxCollider>();
    ASSERT_TRUE(collider.IsAlive());
    world.Drag(LevelWorld::ScreenOf(collider->WorldCenter()), world.ScreenOf(EnemyTower(0), 1));
    ASSERT_EQ(world.Health(hero), 12);
    world.RunFor(1.0);

    const Engine::Vector3 settled = body->localPosition();
    EXPECT_NEAR(settled.x, rest.x, kTolerance);
    EXPECT_NEAR(settled.y, rest.y, kTolerance);
    EXPECT_NEAR(settled.z, rest.z, kTolerance);
}

// Two floors lost 8 frames apart: the second slide of the top floor starts mid-way through the
// first, and the floor still ends on the stack, at the first floor's height, with the top one
// floor above it.
TEST(LevelPlay, FloorsLostInQuickSuccessionSettleOnTheStack) {
    LevelWorld world(MakeLevel({PlayerSoldier(10), PlayerSoldier(10)},
                               {{EnemySoldier(1), EnemySoldier(1), EnemySoldier(90)}}));
    const auto* guard = world.DefinedUnit(EnemyTower(0), 3);
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    world.DragBlocks(kPlayerTower, 2, EnemyTower(0), 2);
    world.RunFor(0.3);

    world.DragBlocks(EnemyTower(0), 1, kPlayerTower, 1);
    world.DragBlocks(EnemyTower(0), 2, kPlayerTower, 2);
    world.RunFor(0.5);

    ASSERT_TRUE(world.Block(EnemyTower(0), 2).IsDestroyedFloor());
    EXPECT_NEAR(world.Block(EnemyTower(0), 3).transform().position().y, 1.1f, kTolerance);
    EXPECT_NEAR(world.ViewOf(guard)->transform().position().y, 1.1f, kTolerance);
    EXPECT_NEAR(world.level().enemyTowerView(0)->towerTop()->position().y, 1.1f + 2.2f, kTolerance);
}

struct BadgeRow {
    const char* name;
    int dragged;
    int target;
    bool shield;
};

class LevelHealthBadge : public testing::TestWithParam<BadgeRow> {};

TEST_P(LevelHealthBadge, SwitchesAtFiftyAndShowsTheNumber) {
    const BadgeRow& row = GetParam();
    LevelWorld world(
        MakeLevel({PlayerSoldier(row.dragged), PlayerSoldier(row.target)}, {{EnemySoldier(1)}}));
    const auto* survivor = world.DefinedUnit(kPlayerTower, 2);
    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 2);

    Engine::Transform& unit = world.ViewOf(survivor)->transform();
    Engine::GameObject& round = unit.Find("badges/round")->gameObject();
    Engine::GameObject& shield = unit.Find("badges/shield")->gameObject();
    EXPECT_EQ(round.activeSelf(), !row.shield);
    EXPECT_EQ(shield.activeSelf(), row.shield);
    const std::string expected = std::to_string(row.dragged + row.target);
    EXPECT_EQ(round.GetComponent<Engine::TextShape>()->text, expected);
    EXPECT_EQ(shield.GetComponent<Engine::TextShape>()->text, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelHealthBadge,
                         testing::Values(BadgeRow{"FortyNine", 24, 25, false},
                                         BadgeRow{"Fifty", 25, 25, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace LevelTest
