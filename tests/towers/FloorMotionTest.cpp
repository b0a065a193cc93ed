#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/drawing/Shapes.h"
#include "engine/storage/Prefs.h"
#include "towers/FloorMotion.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerTestWorld.h"
#include "towers/TowerView.h"

// A floor's gain and loss play out on the floors' looks: a gained floor grows in with the
// top riding on it, a lost one drops out, the floors above settle as they land. Each ends at
// rest within its time, only fades with reduced motion, and ends with its tower.
namespace TowerTest {
namespace {

constexpr int kPlayer = 0;
constexpr int kEnemy = 1;

struct MotionRow {
    const char* name;
    bool reduced;
};

class FloorMotionTest : public ::testing::TestWithParam<MotionRow> {
protected:
    // Reduces the motion or not in the world's store, as the row says.
    void ChooseMotion() const {
        Engine::PlayerPrefs::Current().SetString("ReducedMotion",
                                                 GetParam().reduced ? "true" : "false");
    }

    static Engine::Transform& Look(Game::TowerBlockViewBase& block) {
        return *block.transform().Find("view");
    }
    // The looks shown in a block: its own and a leaving copy.
    static int ShownLooks(const Game::TowerBlockViewBase& block) {
        int shown = 0;
        for (Engine::Transform* part : block.transform().children()) {
            const Engine::GameObject& object = part->gameObject();
            if (object.name() == "view" && object.activeSelf() && !object.IsDestroyed())
                ++shown;
        }
        return shown;
    }
    static std::vector<Engine::Vector2> Offsets(Engine::Transform& object) {
        std::vector<Engine::Vector2> offsets;
        for (const auto& shape : object.gameObject().GetComponentsInChildren<Engine::Shape>())
            offsets.push_back(shape->offset);
        return offsets;
    }
    static int Alpha(Engine::Transform& look) {
        return look.gameObject().GetComponentsInChildren<Engine::Shape>().at(0)->color.a;
    }
    static int Frames(float seconds) { return static_cast<int>(std::ceil(seconds * 60)) + 2; }
};

TEST_P(FloorMotionTest, AGainedFloorGrowsInUnderItsTopAndALostOneDropsOut) {
    TowerWorld world({1, 2});
    ChooseMotion();
    Engine::Transform& top = *world.View(kPlayer).towerTop();
    const std::vector<Engine::Vector2> topAtRest = Offsets(top);
    const Engine::Vector3 restScale = Look(world.Block(kPlayer, 1)).localScale();
    const int restAlpha = Alpha(Look(world.Block(kPlayer, 1)));

    world.EmptyBlock(world.Record(kEnemy).towerBlocks[0].get());
    world.Frames(4);
    Engine::Transform& grown = Look(world.Block(kPlayer, 2));
    const bool reduced = GetParam().reduced;
    EXPECT_EQ(grown.localScale().y < restScale.y, !reduced) << "grows up";
    EXPECT_EQ(Alpha(grown) < restAlpha, reduced) << "fades in";
    EXPECT_EQ(Offsets(top) != topAtRest, !reduced) << "the top's look rides up";
    EXPECT_EQ(ShownLooks(world.Block(kEnemy, 1)), 1) << "the lost floor drops out";

    world.Frames(Frames(Game::FloorMotion::kGrowSeconds));
    EXPECT_EQ(grown.localScale(), restScale);
    EXPECT_EQ(grown.localPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(Alpha(grown), restAlpha);
    EXPECT_EQ(Offsets(top), topAtRest);
    EXPECT_EQ(ShownLooks(world.Block(kEnemy, 1)), 0);
}

TEST_P(FloorMotionTest, FloorsAboveALostOneSettleAsTheyLand) {
    TowerWorld world({1, 3});
    ChooseMotion();
    const Engine::Vector3 restScale = Look(world.Block(kEnemy, 2)).localScale();
    world.EmptyBlock(world.Record(kEnemy).towerBlocks[0].get());

    // Landed after the 0.3 s slide, half way through the settle.
    world.Frames(18 + 6);
    for (const int floor : {2, 3}) {
        SCOPED_TRACE("floor " + std::to_string(floor));
        const Engine::Transform& look = Look(world.Block(kEnemy, floor));
        EXPECT_EQ(look.localScale().y < restScale.y, !GetParam().reduced) << "squashed";
    }
    world.Frames(Frames(Game::FloorMotion::kSettleSeconds));
    for (const int floor : {2, 3}) {
        SCOPED_TRACE("floor " + std::to_string(floor));
        const Engine::Transform& look = Look(world.Block(kEnemy, floor));
        EXPECT_EQ(look.localScale(), restScale);
        EXPECT_EQ(look.localPosition(), Engine::Vector3::Zero());
    }
}

// A level left in the middle of it all takes every look and copy with its towers.
TEST_P(FloorMotionTest, EveryMotionEndsWithItsTower) {
    TowerWorld world({1, 3});
    ChooseMotion();
    world.EmptyBlock(world.Record(kEnemy).towerBlocks[0].get());
    world.Frames(2);
    for (const int tower : {kPlayer, kEnemy})
        Engine::Destroy(world.View(tower).gameObject());
    world.Frames(Frames(Game::FloorMotion::kGrowSeconds + Game::FloorMotion::kSettleSeconds));
    for (const auto& object : world.runtime().objects())
        EXPECT_NE(object->name(), "view") << "a floor's look outlived its tower";
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorMotionTest,
                         ::testing::Values(MotionRow{"FullMotion", false},
                                           MotionRow{"ReducedMotion", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TowerTest
