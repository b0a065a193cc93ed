/*
 * Checks how towers lay out their floors, how they react when a block is emptied, and which block
 * a pointer release reports. The tests build a TowerWorld with its default settings (first floor
 * at 1, floors 2 apart, towers 6 apart), drive it with EmptyBlock or the pointer, and read
 * positions, floor counts and map entries back. The gained floor and the hidden look are there as
 * soon as EmptyBlock returns, while slides and the puff need frames to play out, so it matters
 * where a test calls Frames.
 */
#include <gtest/gtest.h>

#include "engine/drawing/Camera.h"
#include "engine/input/Physics.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerTestWorld.h"
#include "towers/TowerView.h"

namespace TowerTest {
namespace {

constexpr float kTolerance = 1e-4f;

TEST(TowerView, LaysOutTowersBlocksAndTopsFromTheSettings) {
    TowerWorld world({3, 1, 1, 1});

    // The player's tower stands at -3 and each enemy tower one towersGap of 6 further right, so
    // the last is at -3 + 6 * 3 = 15.
    EXPECT_NEAR(world.View(0).transform().position().x, -3, kTolerance);
    EXPECT_NEAR(world.View(1).transform().position().x, 3, kTolerance);
    EXPECT_NEAR(world.View(2).transform().position().x, 9, kTolerance);
    EXPECT_NEAR(world.View(3).transform().position().x, 15, kTolerance);

    Game::TowerViewBase& tower = world.View(0);
    EXPECT_EQ(tower.builtFloorsNumber(), 3);
    for (int floor = 1; floor <= 3; ++floor) {
        Game::TowerBlockViewBase& block = world.Block(0, floor);
        EXPECT_EQ(block.floorNumber(), floor);
        EXPECT_NEAR(block.transform().localPosition().y, 1 + 2 * (floor - 1), kTolerance);
        EXPECT_EQ(block.blockInfo(),
                  world.Record(0).towerBlocks[static_cast<size_t>(floor - 1)].get());
        // The block holds its initial unit at its origin.
        Engine::Transform& unit = world.UnitObject(0, floor);
        EXPECT_EQ(unit.parent(), &block.transform());
        EXPECT_EQ(unit.localPosition(), Engine::Vector3::Zero());
        EXPECT_EQ((*world.unitsByTowerBlocks)[block.blockInfo()],
                  block.blockInfo()->initialUnitInfo.get());
    }
    // The top rests where a fourth floor would go: 1 + 2 * 3 = 7.
    EXPECT_NEAR(tower.towerTop()->position().y, 7, kTolerance);
    EXPECT_EQ(world.towerBlocksByTowers->at(&world.Record(0)).Count(), 3);
    EXPECT_FALSE(tower.FindBlock(4).IsAlive());
}

// An emptied enemy block: its tower loses that floor (number = index + 1), the player's tower
// gains an empty floor on top, and no other tower reacts.
TEST(TowerView, EmptiedEnemyBlockMovesAFloorOver) {
    TowerWorld world({3, 4, 2});
    // Index 2 is floor 3, so floor 4 and the top have to come down. Their heights are read before
    // the notice starts the slide.
    const auto* emptied = world.Record(1).towerBlocks[2].get();
    const float blockFourY = world.Block(1, 4).transform().position().y;
    const float topY = world.View(1).towerTop()->position().y;

    world.EmptyBlock(emptied);

    // A lost floor is only marked: it can still be found under its number, and the floors above
    // keep theirs.
    EXPECT_TRUE(world.Block(1, 3).IsDestroyedFloor());
    EXPECT_FALSE(world.Block(1, 2).IsDestroyedFloor());
    EXPECT_FALSE(world.Block(2, 1).IsDestroyedFloor());
    EXPECT_FALSE(world.Block(2, 2).IsDestroyedFloor());
    EXPECT_EQ(world.View(2).builtFloorsNumber(), 2);

    Game::TowerViewBase& player = world.View(0);
    ASSERT_EQ(player.builtFloorsNumber(), 4);
    Game::TowerBlockViewBase& gained = world.Block(0, 4);
    // The new floor takes the place the top had, 1 + 2 * 3 = 7, and the top moves one gap up to 9.
    EXPECT_NEAR(gained.transform().localPosition().y, 7, kTolerance);
    EXPECT_EQ((*world.unitsByTowerBlocks)[gained.blockInfo()], nullptr);
    EXPECT_EQ(gained.blockInfo()->initialUnitInfo, nullptr);
    EXPECT_EQ(world.towerBlocksByTowers->at(&world.Record(0)).Count(), 4);
    EXPECT_NEAR(player.towerTop()->position().y, 9, kTolerance) << "the top jumps at once";

    // The slide takes 0.3 s, 18 frames at 60 a second, so it is over after 20.
    world.Frames(20);
    EXPECT_NEAR(world.Block(1, 4).transform().position().y, blockFourY - 2, kTolerance);
    EXPECT_NEAR(world.View(1).towerTop()->position().y, topY - 2, kTolerance);
    EXPECT_EQ(world.View(1).builtFloorsNumber(), 4) << "destroyed floors stay counted";
}

TEST(TowerView, OwnOrGainedBlocksOfThePlayerChangeNoTower) {
    TowerWorld world({2, 1});
    // This block is in no enemy record, so the drop names neither a lost nor a gained floor.
    world.EmptyBlock(world.Record(0).towerBlocks[0].get());
    EXPECT_EQ(world.View(0).builtFloorsNumber(), 2);

    world.EmptyBlock(world.Record(1).towerBlocks[0].get());
    ASSERT_EQ(world.View(0).builtFloorsNumber(), 3);
    // The gained floor's record is in no enemy tower either. Its drop replaces the one from the
    // enemy floor, so that earlier gain must not be applied again.
    world.EmptyBlock(world.Block(0, 3).blockInfo());
    EXPECT_EQ(world.View(0).builtFloorsNumber(), 3);
}

// The top of a tilted tower still jumps straight up along the world's up axis, not the
// tower's own.
TEST(TowerView, GainedFloorLiftsTheTopAlongTheWorldUpAxis) {
    TowerWorld world({2, 1});
    Game::TowerViewBase& player = world.View(0);
    // Along the tower's own tilted axis a top 7 units up would be 3.5 to the side and about 6.06
    // high, so the checks below tell the two axes apart.
    player.transform().SetRotation(Engine::Quaternion::Euler(0, 0, 30));

    world.EmptyBlock(world.Record(1).towerBlocks[0].get());

    ASSERT_EQ(player.builtFloorsNumber(), 3);
    const Engine::Vector3 top = player.towerTop()->position();
    EXPECT_NEAR(top.x, player.transform().position().x, kTolerance);
    EXPECT_NEAR(top.y, player.transform().position().y + 7, kTolerance);
}

// Nothing suppresses repeats: the same block twice destroys its floor twice and gains two
// floors; the second slide of the top starts wherever the first has brought it.
TEST(TowerView, RepeatedNoticesRepeatTheirEffects) {
    TowerWorld world({1, 2});
    const auto* emptied = world.Record(1).towerBlocks[0].get();
    const float topY = world.View(1).towerTop()->position().y;

    world.EmptyBlock(emptied);
    // Six of the slide's 18 frames, so the second notice arrives while the first slide is still
    // running.
    world.Frames(6);
    world.EmptyBlock(emptied);

    EXPECT_EQ(world.View(0).builtFloorsNumber(), 3);
    world.Frames(30);
    // The second slide starts from where the first has brought the top, and still ends a
    // whole floor below the first one's end.
    EXPECT_NEAR(topY - world.View(1).towerTop()->position().y, 4, kTolerance);
}

TEST(TowerView, PutDownSlidesTheBlockAndItsUnitOneGapInThreeTenths) {
    TowerWorld world({1, 3});
    Game::TowerBlockViewBase& third = world.Block(1, 3);
    ASSERT_NEAR(third.transform().position().y, 5, kTolerance);

    world.EmptyBlock(world.Record(1).towerBlocks[0].get());
    world.Frames(9);
    // Half way through its time an in-quad ease has covered a quarter of the gap, 2 * 0.5 * 0.5 =
    // 0.5, which puts the block near 4.5. A linear slide would be near 4.
    const float midway = third.transform().position().y;
    EXPECT_LT(midway, 5);
    EXPECT_GT(midway, 4) << "an in-quad ease starts slowly";
    // Makes 19 frames in all, one more than the slide needs.
    world.Frames(10);
    EXPECT_NEAR(third.transform().position().y, 3, kTolerance);
    // The unit is a child of the block at its origin, so it ends at the same height.
    EXPECT_NEAR(world.UnitObject(1, 3).position().y, 3, kTolerance);
}

TEST(TowerView, DestroyedFloorPuffsHidesAndStopsCatchingTheRay) {
    // A single floor, so that no block slides into its place.
    TowerWorld world({1, 1});
    Game::TowerBlockViewBase& floor = world.Block(1, 1);

    world.EmptyBlock(floor.blockInfo());

    EXPECT_TRUE(floor.IsDestroyedFloor());
    EXPECT_FALSE(floor.transform().Find("view")->gameObject().activeSelf());
    EXPECT_FALSE(floor.GetComponent<Engine::BoxCollider>()->enabled());
    // Skips destroyed objects, so a puff that has ended but is still listed does not count.
    auto puffs = [&world] {
        int count = 0;
        for (const auto& object : world.runtime().objects()) {
            if (object->name() == "BlockPoofFx" && !object->IsDestroyed())
                ++count;
        }
        return count;
    };
    EXPECT_EQ(puffs(), 1);
    // Just over one second at 60 frames a second, by which time the puff must be gone.
    world.Frames(61);
    EXPECT_EQ(puffs(), 0);

    int reports = 0;
    auto subscription =
        world.onInputEndOnTowerBlock->SubscribeWithSkip([&](const auto*) { ++reports; });
    // Aims at the centre of the disabled collider, the very spot where a standing floor would
    // report the release.
    const Engine::Vector3 at = Engine::Camera::main().WorldToScreenPoint(floor.ColliderCenter());
    world.runtime().pointer().Press({at.x, at.y});
    world.Frames(1);
    world.runtime().pointer().Release({at.x, at.y});
    world.Frames(1);
    EXPECT_EQ(reports, 0);
}

struct ReleaseRow {
    const char* name;
    int tower;
    int floor;
};

class TowerBlockRelease : public testing::TestWithParam<ReleaseRow> {};

// Releasing over a block reports that block, whatever stands in it; the press frame reports
// nothing.
TEST_P(TowerBlockRelease, ReportsTheBlockUnderThePointer) {
    const ReleaseRow& row = GetParam();
    TowerWorld world({1, 1});
    // An empty block: a floor gained by the player's tower.
    world.EmptyBlock(world.Record(1).towerBlocks[0].get());
    world.Frames(1);

    std::vector<const GameData::TowerBlockInfo*> reports;
    auto subscription = world.onInputEndOnTowerBlock->SubscribeWithSkip(
        [&](const auto* block) { reports.push_back(block); });
    Game::TowerBlockViewBase& block = world.Block(row.tower, row.floor);
    const Engine::Vector3 at = Engine::Camera::main().WorldToScreenPoint(block.ColliderCenter());
    // Press and release get a frame each, so that a report on the press could be told from one on
    // the release.
    world.runtime().pointer().Press({at.x, at.y});
    world.Frames(1);
    EXPECT_TRUE(reports.empty());
    world.runtime().pointer().Release({at.x, at.y});
    world.Frames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], block.blockInfo());
}

// The player's floor 2 exists only because the test first empties the enemy's floor; it holds no
// unit, while floor 1 still has its own.
INSTANTIATE_TEST_SUITE_P(Rows, TowerBlockRelease,
                         testing::Values(ReleaseRow{"GainedEmptyFloor", 0, 2},
                                         ReleaseRow{"OwnUnit", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TowerBlockRelease, ReleaseOverAnEnemyBlockReportsItAndOverTheSkyNothing) {
    TowerWorld world({1, 1});
    std::vector<const GameData::TowerBlockInfo*> reports;
    auto subscription = world.onInputEndOnTowerBlock->SubscribeWithSkip(
        [&](const auto* block) { reports.push_back(block); });
    auto& pointer = world.runtime().pointer();

    // The release over the sky goes first on the same subscription; the report that follows shows
    // the channel was listening all along.
    pointer.Press({270, 40});
    world.Frames(1);
    pointer.Release({270, 40});
    world.Frames(1);
    EXPECT_TRUE(reports.empty());

    const Engine::Vector3 at =
        Engine::Camera::main().WorldToScreenPoint(world.Block(1, 1).ColliderCenter());
    pointer.Press({at.x, at.y});
    world.Frames(1);
    pointer.Release({at.x, at.y});
    world.Frames(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], world.Record(1).towerBlocks[0].get());
}

}  // namespace
}  // namespace TowerTest
