#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/drawing/Shapes.h"
#include "engine/storage/Prefs.h"
#include "level/LevelEntrance.h"
#include "level/LevelTestWorld.h"
#include "towers/TowerView.h"

// A level that follows another comes on: its towers slide in from the right and end exactly
// where they were built, or with reduced motion fade in where they stand. The first level of
// a run is simply there.
namespace LevelTest {
namespace {

using Entrance = Game::LevelEntity::Ctx::Entrance;

struct EntranceRow {
    const char* name;
    Entrance entrance;
    bool reduced;
    // In the first frame: the towers stand right of their places; they are see-through.
    bool slid;
    bool faded;
};

class LevelEntranceTest : public ::testing::TestWithParam<EntranceRow> {};

TEST_P(LevelEntranceTest, TowersComeOnAndEndWhereTheyWereBuilt) {
    const EntranceRow& row = GetParam();
    LevelWorld::Options options;
    options.beforeBuild = [&row](LevelWorld&) {
        Engine::PlayerPrefs::Current().SetString("ReducedMotion", row.reduced ? "true" : "false");
    };
    options.entrance = row.entrance;
    LevelWorld world(MakeLevel({PlayerSoldier(3)}, {{EnemySoldier(1)}, {EnemySoldier(2)}}),
                     options);
    const float gap = world.content().Settings().GameSettings().towersGap;
    const std::vector<Game::TowerViewBase*> towers{world.level().playerTowerView().Get(),
                                                   world.level().enemyTowerView(0).Get(),
                                                   world.level().enemyTowerView(1).Get()};
    const std::vector<float> places{-gap / 2, gap / 2, gap * 1.5F};
    // The tower's base, opaque at rest.
    const auto alpha = [](const Game::TowerViewBase& tower) {
        return tower.gameObject().GetComponentsInChildren<Engine::Shape>().at(0)->color.a;
    };
    for (size_t i = 0; i < towers.size(); ++i) {
        SCOPED_TRACE("tower " + std::to_string(i));
        ASSERT_NE(towers[i], nullptr);
        EXPECT_EQ(towers[i]->transform().position().x > places[i] + 1e-3F, row.slid);
        EXPECT_EQ(alpha(*towers[i]) < 255, row.faded);
    }

    world.RunFor(Game::LevelEntrance::kSeconds + 2.0 / 60);
    for (size_t i = 0; i < towers.size(); ++i) {
        SCOPED_TRACE("tower " + std::to_string(i));
        EXPECT_EQ(towers[i]->transform().position().x, places[i]);
        EXPECT_EQ(alpha(*towers[i]), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelEntranceTest,
    ::testing::Values(EntranceRow{"FirstLevel", Entrance::AtRest, false, false, false},
                      EntranceRow{"FollowingLevel", Entrance::SlideIn, false, true, false},
                      EntranceRow{"FollowingLevelReduced", Entrance::SlideIn, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace LevelTest
