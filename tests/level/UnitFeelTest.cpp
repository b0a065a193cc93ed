#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/drawing/Shapes.h"
#include "engine/storage/Prefs.h"
#include "level/BadgeSize.h"
#include "level/DropHintView.h"
#include "level/LevelTestWorld.h"
#include "level/UnitSettleMotion.h"
#include "level/UnitView.h"
#include "rules/Decision.h"
#include "towers/TowerBlockView.h"

namespace LevelTest {
namespace {

using rules::Outcome;

Game::DropHintView* FindDropHint(LevelWorld& world) {
    for (const auto& object : world.runtime().objects()) {
        for (const auto& hint : object->GetComponentsInChildren<Game::DropHintView>()) {
            if (hint && !object->IsDestroyed())
                return hint.Get();
        }
    }
    return nullptr;
}

// Picks up the unit of the player's floor 1, carries it over `target` and lets it go there.
void DropFirstUnitAt(LevelWorld& world, Engine::Vector2 target) {
    auto& pointer = world.runtime().pointer();
    pointer.Press(world.ScreenOf(kPlayerTower, 1));
    world.Frames(1);
    pointer.Move(target);
    world.Frames(1);
    pointer.Release(target);
}

int LayerOf(const Game::UnitViewBase& view) {
    auto layer = view.GetComponent<Engine::DrawLayer>();
    return layer ? layer->layer : 0;
}

// A press and a move that arrive in one frame (a quick flick) pick the unit up where the
// pointer went down, not where it is at the end of the frame.
TEST(UnitGrab, FlickPressedAndMovedInOneFramePicksTheUnitUp) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5)}}));
    auto& pointer = world.runtime().pointer();
    const auto start = world.ScreenOf(kPlayerTower, 1);

    pointer.Press(start);
    pointer.Move(start + Engine::Vector2{140, -60});
    world.Frames(1);
    ASSERT_EQ(world.level().draggedUnit()->Value(), world.DefinedUnit(kPlayerTower, 1));

    pointer.Move(world.ScreenOf(EnemyTower(0), 1));
    world.Frames(1);
    pointer.Release(world.ScreenOf(EnemyTower(0), 1));
    world.Frames(2);
    EXPECT_EQ(world.UnitIn(EnemyTower(0), 1), world.DefinedUnit(kPlayerTower, 1));
}

// The frame after a release clears the finished drag; a press in that very frame starts a new
// drag that must survive it, and its drop must be played.
TEST(UnitGrab, PressInTheFrameAfterAReleaseKeepsItsDrag) {
    LevelWorld world(
        MakeLevel({PlayerSoldier(3), PlayerSoldier(4), PlayerSoldier(2)}, {{EnemySoldier(50)}}));
    auto& pointer = world.runtime().pointer();
    const auto* first = world.DefinedUnit(kPlayerTower, 1);
    const auto* second = world.DefinedUnit(kPlayerTower, 3);

    for (const auto* unit : {first, second}) {
        SCOPED_TRACE(unit == first ? "the same unit again" : "another unit");
        const int floor = unit == first ? 1 : 3;
        pointer.Press(world.ScreenOf(kPlayerTower, floor));
        world.Frames(1);
        pointer.Move(world.ScreenOf(kPlayerTower, floor) + Engine::Vector2{0, -300});
        world.Frames(1);
        pointer.Release(world.ScreenOf(kPlayerTower, floor) + Engine::Vector2{0, -300});
        world.Frames(1);
        // The press of the next frame, then the drop.
        pointer.Press(world.ScreenOf(kPlayerTower, floor));
        world.Frames(1);
        pointer.Move(world.ScreenOf(kPlayerTower, 2));
        world.Frames(2);
        EXPECT_EQ(world.level().draggedUnit()->Value(), unit);
        pointer.Release(world.ScreenOf(kPlayerTower, 2));
        world.Frames(2);
    }
    EXPECT_EQ(world.Health(world.DefinedUnit(kPlayerTower, 2)), 9) << "both merges happened";
    EXPECT_EQ(world.CountLines("The units has been merged"), 2);
}

// While held the unit is drawn larger, over everything, with its shadow; let go, it is back
// to its own look.
TEST(UnitGrab, HeldUnitIsLiftedAndPutDownAgain) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5), EnemySoldier(3)}}));
    Game::UnitViewBase* view = world.ViewOf(world.DefinedUnit(kPlayerTower, 1));
    Game::UnitViewBase* enemy = world.ViewOf(world.DefinedUnit(EnemyTower(0), 2));
    Engine::Transform* shadow = view->transform().Find("shadow");
    ASSERT_NE(shadow, nullptr);
    const Engine::Vector3 restScale = view->transform().localScale();
    const int restLayer = LayerOf(*view);
    auto& pointer = world.runtime().pointer();

    pointer.Press(world.ScreenOf(kPlayerTower, 1));
    world.Frames(1);
    pointer.Move(world.ScreenOf(kPlayerTower, 1) + Engine::Vector2{30, -200});
    world.Frames(1);
    EXPECT_TRUE(view->lifted());
    EXPECT_GT(view->transform().localScale().x, restScale.x);
    EXPECT_TRUE(shadow->gameObject().activeSelf());
    // Over every badge: the badges' layer sits on the unit's own.
    Engine::Transform* enemyBadges = enemy->transform().Find("badges");
    ASSERT_NE(enemyBadges, nullptr);
    const int badgeLayer = LayerOf(*enemy) + enemyBadges->GetComponent<Engine::DrawLayer>()->layer;
    EXPECT_GT(LayerOf(*view), badgeLayer);

    pointer.Release(world.ScreenOf(kPlayerTower, 1) + Engine::Vector2{30, -200});
    world.Frames(3);
    EXPECT_FALSE(view->lifted());
    EXPECT_EQ(view->transform().localScale(), restScale);
    EXPECT_EQ(LayerOf(*view), restLayer);
    EXPECT_FALSE(shadow->gameObject().activeSelf());
}

// A refused drop glides back with a shake over about 0.15 s, while the rules have the unit in
// its block from the release on.
TEST(UnitGrab, RefusedDropGlidesBack) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemyGiant(5)}}));
    const auto* hero = world.DefinedUnit(kPlayerTower, 1);
    Game::UnitViewBase* view = world.ViewOf(hero);

    DropFirstUnitAt(world, world.ScreenOf(EnemyTower(0), 1));
    world.Frames(2);
    EXPECT_EQ(world.UnitIn(kPlayerTower, 1), hero);
    EXPECT_EQ(view->transform().parent(), &world.Block(kPlayerTower, 1).transform());
    const float away = view->transform().localPosition().x;
    EXPECT_GT(std::fabs(away), 0.5f) << "still on its way back";
    world.Frames(3);
    EXPECT_LT(std::fabs(view->transform().localPosition().x), std::fabs(away));
    world.RunFor(Game::UnitSettleMotion::kSeconds);
    EXPECT_EQ(view->transform().localPosition(), Engine::Vector3::Zero());
}

TEST(UnitSettleMotion, GlidesToRestAndShakesOnlyWhenAsked) {
    const Engine::Vector3 from{2, 1, 0};
    const Engine::Vector3 rest{};
    for (auto shake : {Game::UnitSettleMotion::Shake::No, Game::UnitSettleMotion::Shake::Yes}) {
        Game::UnitSettleMotion motion;
        EXPECT_EQ(motion.Step(0.01f, rest), rest) << "nothing started";
        motion.Start(from, shake);
        float lastY = from.y;
        float swing = 0;
        for (int frame = 1; frame * (1.0f / 60) < Game::UnitSettleMotion::kSeconds; ++frame) {
            const Engine::Vector3 at = motion.Step(1.0f / 60, rest);
            EXPECT_LE(at.y, lastY) << "closes in on the rest";
            lastY = at.y;
            const float expectedX = from.x * (1 - at.y / from.y);
            swing = std::max(swing, std::fabs(at.x - (from.x - expectedX)));
        }
        EXPECT_EQ(motion.Step(1.0f / 60, rest), rest);
        EXPECT_FALSE(motion.running());
        if (shake == Game::UnitSettleMotion::Shake::Yes) {
            EXPECT_GT(swing, 0.02f);
        } else {
            EXPECT_LT(swing, 1e-4f);
        }
    }
}

// During the 0.2 s of a fight the two units share one block; they stand apart so that both
// numbers can be read, the player's unit on the left.
TEST(UnitFight, FightersStandApartUntilTheLoserGoes) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5)}}));
    Game::UnitViewBase* hero = world.ViewOf(world.DefinedUnit(kPlayerTower, 1));
    Game::UnitViewBase* foe = world.ViewOf(world.DefinedUnit(EnemyTower(0), 1));

    DropFirstUnitAt(world, world.ScreenOf(EnemyTower(0), 1));
    for (int frame = 0; frame < 10; ++frame) {
        world.Frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_NE(foe, nullptr);
        const float heroX = hero->transform().Find("badges")->position().x;
        const float foeX = foe->transform().Find("badges")->position().x;
        EXPECT_LT(heroX, foeX);
        EXPECT_GT(foeX - heroX, 0.8f) << "two badges side by side";
    }
    world.RunFor(0.5);
    EXPECT_EQ(world.ViewOf(world.DefinedUnit(EnemyTower(0), 1)), nullptr);
    EXPECT_EQ(hero->transform().localPosition(), Engine::Vector3::Zero())
        << "the winner steps back";
}

// The two fighters close in on each other from where they stand apart and meet as the loser
// bursts; with reduced motion they stand apart until it goes.
TEST(UnitFight, FightersCloseInAndClashWhereTheyMeet) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5)}}));
        Engine::PlayerPrefs::Current().SetString("ReducedMotion", reduced ? "true" : "false");
        Game::UnitViewBase* hero = world.ViewOf(world.DefinedUnit(kPlayerTower, 1));
        const auto* foeInfo = world.DefinedUnit(EnemyTower(0), 1);
        const float apart = 2 * Game::UnitViewBase::kFightStandOff;

        DropFirstUnitAt(world, world.ScreenOf(EnemyTower(0), 1));
        world.Frames(1);
        float closest = apart;
        while (world.CountObjectsNamed("DeathFx") == 0) {
            Game::UnitViewBase* foe = world.ViewOf(foeInfo);
            ASSERT_NE(foe, nullptr) << "the loser stands until it bursts";
            const float gap = foe->transform().position().x - hero->transform().position().x;
            EXPECT_LE(gap, closest + 1e-4f) << "never backing off";
            closest = std::min(closest, gap);
            world.Frames(1);
        }
        if (reduced) {
            EXPECT_NEAR(closest, apart, 1e-4f);
        } else {
            EXPECT_NEAR(closest, apart * Game::UnitViewBase::kMeetingGap, 1e-3f)
                << "they meet before the burst";
        }
        world.RunFor(0.5);
        EXPECT_EQ(hero->transform().localPosition(), Engine::Vector3::Zero()) << "at rest";
    }
}

// The winner of a fight keeps its number while the loser still stands, then counts up to
// the sum and lands on it; with reduced motion the sum shows at once. Either way the health
// itself is the sum from the fight on.
TEST(UnitFight, WinnersNumberCountsUpOnceTheLoserIsGone) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5), EnemySoldier(30)}}));
        Engine::PlayerPrefs::Current().SetString("ReducedMotion", reduced ? "true" : "false");
        const auto badgeNumbers = [] {
            std::vector<std::string> numbers;
            for (const auto& command : Engine::BuildDrawList().commands) {
                if (command.kind == Engine::DrawCommand::Kind::Text)
                    numbers.push_back(command.text);
            }
            return numbers;
        };
        const auto shows = [&](const std::string& number) {
            const auto numbers = badgeNumbers();
            return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
        };
        world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
        world.RunFor(0.1);
        EXPECT_EQ(shows("7"), !reduced) << "the old number while the loser stands";
        EXPECT_EQ(shows("12"), reduced);
        world.RunFor(0.25);
        if (!reduced) {
            EXPECT_FALSE(shows("7")) << "counting";
        }
        world.RunFor(0.5);
        EXPECT_TRUE(shows("12")) << "lands on the sum";
        EXPECT_FALSE(shows("7"));
    }
}

// The puff of the last fight must not outlive its level and cover a unit of the next one.
TEST(LevelEffects, EndWithTheirLevel) {
    LevelWorld world(MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5), EnemySoldier(1)}}));
    world.DragBlocks(kPlayerTower, 1, EnemyTower(0), 1);
    world.RunFor(0.25);
    ASSERT_EQ(world.CountObjectsNamed("DeathFx"), 1);

    world.DisposeLevel();
    EXPECT_EQ(world.CountObjectsNamed("DeathFx"), 0);
}

// Every effect plays out: the death puff and the merge ring grow and fade, and are drawn no
// more well before they are removed; the floor's dust cloud likewise. Whatever draws in the
// frames after that is the level itself.
TEST(LevelEffects, PlayOutAndEndInvisible) {
    LevelWorld world(
        MakeLevel({PlayerSoldier(3), PlayerSoldier(4)}, {{EnemySoldier(5), EnemySoldier(1)}}));
    const auto shapesOf = [&world](const std::string& name) {
        std::vector<Engine::Ref<Engine::Shape>> shapes;
        for (const auto& object : world.runtime().objects()) {
            if (object->name() == name && !object->IsDestroyed()) {
                for (auto& shape : object->GetComponentsInChildren<Engine::Shape>())
                    shapes.push_back(shape);
            }
        }
        return shapes;
    };
    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 2);
    world.DragBlocks(kPlayerTower, 2, EnemyTower(0), 1);
    world.RunFor(0.3);
    for (const char* effect : {"MergeFx", "DeathFx"}) {
        SCOPED_TRACE(effect);
        const auto shapes = shapesOf(effect);
        ASSERT_FALSE(shapes.empty());
        const bool anyVisible = std::any_of(shapes.begin(), shapes.end(),
                                            [](const auto& shape) { return shape->color.a > 0; });
        EXPECT_TRUE(anyVisible) << "still playing";
    }
    world.RunFor(1.0);
    for (const char* effect : {"MergeFx", "DeathFx"}) {
        SCOPED_TRACE(effect);
        for (const auto& shape : shapesOf(effect))
            EXPECT_EQ(shape->color.a, 0) << "played out";
    }
}

// The merge ring and its sparkles play over the survivor, but its number is drawn after them,
// and after every figure.
TEST(UnitBadge, IsDrawnOverEffectsAndFigures) {
    LevelWorld world(MakeLevel({PlayerSoldier(3), PlayerSoldier(4)}, {{EnemySoldier(50)}}));
    world.DragBlocks(kPlayerTower, 1, kPlayerTower, 2);
    ASSERT_EQ(world.CountObjectsNamed("MergeFx"), 1);
    const Engine::DrawList list = Engine::BuildDrawList();
    const Engine::Color ring{0xff, 0xd9, 0x3b, 0xff};
    int lastEffect = -1;
    int badgeText = -1;
    int lastFigure = -1;
    const Engine::Color body{0x2f, 0x6f, 0xdc, 0xff};
    for (int i = 0; i < static_cast<int>(list.commands.size()); ++i) {
        const Engine::DrawCommand& command = list.commands[static_cast<size_t>(i)];
        if (command.color == ring)
            lastEffect = i;
        if (command.color == body)
            lastFigure = i;
        if (command.kind == Engine::DrawCommand::Kind::Text && command.text == "7")
            badgeText = i;
    }
    ASSERT_GE(lastEffect, 0);
    ASSERT_GE(lastFigure, 0);
    ASSERT_GE(badgeText, 0);
    EXPECT_GT(badgeText, lastEffect);
    EXPECT_GT(badgeText, lastFigure);
}

// However far back a level's camera stands, a badge's digits are drawn at least 14 logical
// pixels tall; near, the badge keeps the template's size.
struct BadgeDistanceRow {
    const char* name;
    float cameraZ;
    float fieldOfView;
};

class BadgeDistanceRows : public testing::TestWithParam<BadgeDistanceRow> {};

TEST_P(BadgeDistanceRows, DigitsStayReadable) {
    auto level = MakeLevel({PlayerSoldier(7)}, {{EnemySoldier(5)}});
    level->gameplayCameraSettings->position.z = GetParam().cameraZ;
    level->gameplayCameraSettings->FieldOfView = GetParam().fieldOfView;
    LevelWorld world(std::move(level));
    world.Frames(90);
    const Engine::DrawList list = Engine::BuildDrawList();
    const auto badge =
        std::find_if(list.commands.begin(), list.commands.end(), [](const auto& command) {
            return command.kind == Engine::DrawCommand::Kind::Text && command.text == "7";
        });
    ASSERT_NE(badge, list.commands.end());
    const float digitPixels = badge->fontSize * Game::BadgeSize::kDigitHeightPerEm;
    EXPECT_GE(digitPixels, 14.0F);
    // The template's own size where that is already enough: the badge is never shrunk.
    const float pixelsPerUnit =
        480.0F / std::tan(GetParam().fieldOfView * 3.14159265F / 360.0F) / -GetParam().cameraZ;
    EXPECT_GE(badge->fontSize, Game::BadgeSize::kFontSize * pixelsPerUnit - 0.01F);
}

INSTANTIATE_TEST_SUITE_P(Cameras, BadgeDistanceRows,
                         testing::Values(BadgeDistanceRow{"Near", -60, 10},
                                         BadgeDistanceRow{"Default", -132, 10},
                                         BadgeDistanceRow{"TallLevel", -290, 10},
                                         BadgeDistanceRow{"WideLens", -132, 24}),
                         [](const testing::TestParamInfo<BadgeDistanceRow>& info) {
                             return std::string(info.param.name);
                         });

struct DropRow {
    std::string name;
    UnitSpec target;
    int draggedHealth;
    Outcome expected;
};

class DropHintRows : public testing::TestWithParam<DropRow> {};

// The floor under a held unit shows what the drop would do, and the unit standing there moves
// its badge aside, away from the pointer, so that it stays readable beside the held unit.
TEST_P(DropHintRows, FloorUnderThePointerShowsTheOutcome) {
    const DropRow& row = GetParam();
    LevelWorld world(
        MakeLevel({PlayerSoldier(row.draggedHealth), PlayerSoldier(2)}, {{row.target}}));
    Game::DropHintView* hint = FindDropHint(world);
    ASSERT_NE(hint, nullptr);
    auto& pointer = world.runtime().pointer();
    const auto target = world.ScreenOf(EnemyTower(0), 1);
    Game::UnitViewBase* standing = world.ViewOf(world.DefinedUnit(EnemyTower(0), 1));
    const Engine::Vector3 badgesAtRest = standing->transform().Find("badges")->localPosition();

    EXPECT_EQ(hint->shownOutcome(), nullptr);
    pointer.Press(world.ScreenOf(kPlayerTower, 1));
    world.Frames(1);
    pointer.Move(target + Engine::Vector2{25, 0});
    world.Frames(2);
    ASSERT_NE(hint->shownOutcome(), nullptr);
    EXPECT_EQ(*hint->shownOutcome(), row.expected);
    const Engine::Vector3 badges = standing->transform().Find("badges")->localPosition();
    EXPECT_LT(badges.x, badgesAtRest.x - 0.5f) << "aside, away from the pointer on its right";

    pointer.Move(world.ScreenOf(kPlayerTower, 1));
    world.Frames(2);
    ASSERT_NE(hint->shownOutcome(), nullptr);
    EXPECT_EQ(*hint->shownOutcome(), Outcome::Nothing) << "its own floor";
    EXPECT_EQ(standing->transform().Find("badges")->localPosition(), badgesAtRest);

    pointer.Move(world.ScreenOf(kPlayerTower, 2));
    world.Frames(2);
    ASSERT_NE(hint->shownOutcome(), nullptr);
    EXPECT_EQ(*hint->shownOutcome(), Outcome::Merge) << "an own unit of its type";

    pointer.Move({270, 300});
    world.Frames(2);
    EXPECT_EQ(hint->shownOutcome(), nullptr) << "over the sky";
    pointer.Release({270, 300});
    world.Frames(2);
    EXPECT_EQ(hint->shownOutcome(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DropHintRows,
    testing::Values(DropRow{"WeakerEnemy", EnemySoldier(5), 7, Outcome::FightWon},
                    DropRow{"EqualEnemy", EnemySoldier(7), 7, Outcome::FightWon},
                    DropRow{"StrongerEnemy", EnemySoldier(8), 7, Outcome::FightLost},
                    DropRow{"OtherType", EnemyGiant(1), 7, Outcome::Nothing}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace LevelTest
