/*
 * Tests how a tower block's model answers its two shared inputs: the floor number sent through
 * destroyFloor, and changes in the map from blocks to units. ModelProbe builds one model for a
 * side and counts what that model raises on its own channels. TowerModels joins four probes to one
 * channel and one map, as floors 1 to 4 of a single tower. A test then notifies a floor or changes
 * the map and compares the probes' counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/LevelMaps.h"
#include "towers/TowerBlockPM.h"

namespace {

using Game::TowerBlockPMBase;
using GameData::TowerBlockInfo;
using GameData::UnitInfo;
using Orbant::Reactive::ReactiveEvent;
using Orbant::Reactive::ReactiveTrigger;

// One block model with its channels, and what it raised.
struct ModelProbe {
    std::shared_ptr<ReactiveTrigger> destroyThisBlock = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> putDownThisBlock = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveEvent<const UnitInfo*>> located =
        std::make_shared<ReactiveEvent<const UnitInfo*>>();
    // Held by its base type, since the side passed to the constructor decides which model is made.
    std::shared_ptr<TowerBlockPMBase> model;
    int destroyed = 0;
    int putDown = 0;
    std::vector<const UnitInfo*> arrivals;
    // Kept so that listening lasts as long as the probe. Being declared last, they are released
    // first, before the counters that their callbacks write to.
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;

    ModelProbe(GameData::UnitSide side, std::shared_ptr<ReactiveEvent<int>> destroyFloor,
               std::shared_ptr<GameData::UnitsByTowerBlocks> map, const TowerBlockInfo* block,
               int floorNumber) {
        // destroyFloor and map are shared by the whole tower; the other channels belong to this
        // probe alone, which is how a test can tell which block reacted.
        TowerBlockPMBase::Ctx ctx{destroyFloor, destroyThisBlock, putDownThisBlock, map, located,
                                  block,        floorNumber};
        if (side == GameData::UnitSide::PLAYER) {
            model = std::make_shared<Game::TowerBlockPmPlayer>(ctx);
        } else {
            model = std::make_shared<Game::TowerBlockPmEnemy>(ctx);
        }
        // Listening starts after construction, as the view does.
        subscriptions.push_back(destroyThisBlock->Subscribe([this] { ++destroyed; }));
        subscriptions.push_back(putDownThisBlock->Subscribe([this] { ++putDown; }));
        // Subscribed this way, arrivals starts empty although the block already holds a unit;
        // ReportsOnlyArrivals relies on that.
        subscriptions.push_back(
            located->SubscribeWithSkip([this](const UnitInfo* unit) { arrivals.push_back(unit); }));
    }
};

// Four blocks of one tower, each with a model.
struct TowerModels {
    explicit TowerModels(GameData::UnitSide side) {
        // The map is filled completely before the first model exists. A unit stored afterwards
        // would be an arrival and spoil the counts.
        for (int i = 0; i < 4; ++i) {
            blocks.push_back(std::make_unique<TowerBlockInfo>());
            units.push_back(std::make_unique<UnitInfo>(UnitInfo{.unitSide = side}));
            map->Set(blocks.back().get(), units.back().get());
        }
        for (int i = 0; i < 4; ++i) {
            // Floors are numbered from 1, so the block at index 0 is floor 1.
            probes.push_back(std::make_unique<ModelProbe>(
                side, destroyFloor, map, blocks[static_cast<size_t>(i)].get(), i + 1));
        }
    }
    // Starts at 0, which is no block's floor. Like the map, it is initialised before the
    // constructor body runs, although it is declared below it.
    std::shared_ptr<ReactiveEvent<int>> destroyFloor = std::make_shared<ReactiveEvent<int>>(0);
    std::shared_ptr<GameData::UnitsByTowerBlocks> map =
        std::make_shared<GameData::UnitsByTowerBlocks>();
    // Blocks and units are allocated one by one because their addresses are used as map keys and
    // values and must not change when the vectors grow.
    std::vector<std::unique_ptr<TowerBlockInfo>> blocks;
    std::vector<std::unique_ptr<UnitInfo>> units;
    std::vector<std::unique_ptr<ModelProbe>> probes;
};

TEST(TowerBlockModel, EnemyBlocksCompareTheirFloorWithTheDestroyedOne) {
    TowerModels tower(GameData::UnitSide::ENEMY);
    struct Expect {
        int destroyed;
        int putDown;
    };
    tower.destroyFloor->Notify(2);
    // The destroyed floor equals the second block's, so that one is destroyed; 3 and 4 lie above
    // it and are put down; 1 lies below and does nothing.
    const Expect afterTwo[] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "floor " << i + 1 << " after floor 2");
        EXPECT_EQ(tower.probes[i]->destroyed, afterTwo[i].destroyed);
        EXPECT_EQ(tower.probes[i]->putDown, afterTwo[i].putDown);
    }
    tower.destroyFloor->Notify(1);
    // The counts add up over both notices. Floor 2 was destroyed before, but it lies above floor 1
    // and is still put down once, and floors 3 and 4 reach two.
    const Expect afterOne[] = {{1, 0}, {1, 1}, {0, 2}, {0, 2}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "floor " << i + 1 << " after floor 1");
        EXPECT_EQ(tower.probes[i]->destroyed, afterOne[i].destroyed);
        EXPECT_EQ(tower.probes[i]->putDown, afterOne[i].putDown);
    }
}

TEST(TowerBlockModel, PlayerBlocksIgnoreDestroyedFloors) {
    TowerModels tower(GameData::UnitSide::PLAYER);
    // Floors 1 and 3 both exist in this tower, so enemy blocks would have reacted to each notice.
    tower.destroyFloor->Notify(1);
    tower.destroyFloor->Notify(3);
    for (const auto& probe : tower.probes) {
        EXPECT_EQ(probe->destroyed, 0);
        EXPECT_EQ(probe->putDown, 0);
    }
}

// A move empties block A and then fills block B: only B reports, once; storing the same unit
// again and the add notice of a new block report nothing.
TEST(TowerBlockModel, ReportsOnlyArrivals) {
    TowerModels tower(GameData::UnitSide::PLAYER);
    // No unit has been stored since the models were built, so each one must have taken its unit
    // from the map at construction.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(tower.probes[i]->model->currentLocatedUnit(), tower.units[i].get());
    const UnitInfo* mover = tower.units[0].get();
    // Make block 4 empty first, as a merge would.
    tower.map->Set(tower.blocks[3].get(), nullptr);

    // Emptying comes first, as in a real move, and must not be reported by block 1.
    tower.map->Set(tower.blocks[0].get(), nullptr);
    tower.map->Set(tower.blocks[3].get(), mover);
    // The value does not change here, so the arrival count of block 4 has to stay at one.
    tower.map->Set(tower.blocks[3].get(), mover);
    // A block without a model: its entry is new to the map, and the four models must not take it
    // for their own.
    TowerBlockInfo gained;
    tower.map->Set(&gained, nullptr);

    EXPECT_TRUE(tower.probes[0]->arrivals.empty());
    EXPECT_TRUE(tower.probes[1]->arrivals.empty());
    EXPECT_TRUE(tower.probes[2]->arrivals.empty());
    ASSERT_EQ(tower.probes[3]->arrivals.size(), 1u);
    EXPECT_EQ(tower.probes[3]->arrivals[0], mover);
}

}  // namespace
