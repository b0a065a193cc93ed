#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ContentLoader.h"
#include "data/ContentProvider.h"
#include "engine/drawing/Camera.h"
#include "level/DropHintView.h"
#include "level/LevelTestWorld.h"
#include "rules/Drop.h"
#include "rules/Level.h"
#include "solver/LevelSolver.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerView.h"

// The level as played agrees with its rules: the towers, units and health the game shows
// after every drop are those of the rules' position after the same drop, and the floor under a
// held unit shows what letting it go there then does.

namespace LevelTest {
namespace {

using Game::BlockRef;
using GameData::UnitSide;
using GameData::UnitType;

// Long enough for a fight's pause, the win's notice and the camera's slide to the next tower.
constexpr double kSettleSeconds = 2.5;

std::string UnitText(UnitType type, UnitSide side, int health) {
    char letter = type == UnitType::GIANT ? 'G' : 'S';
    if (side == UnitSide::ENEMY)
        letter = static_cast<char>(std::tolower(letter));
    return letter + std::to_string(health);
}

// Each tower's standing floors as "number:unit" ("." for empty), towers parted by " |", then
// the enemy tower under attack and the end of the level.
std::string Text(const rules::Level& level) {
    std::string text;
    for (const rules::Tower& tower : level.towers()) {
        text += " |";
        for (const rules::Floor& floor : tower.floors) {
            text += ' ';
            text += std::to_string(floor.number);
            text += ':';
            text +=
                floor.unit ? UnitText(floor.unit->type, floor.unit->side, floor.unit->health) : ".";
        }
    }
    text += " @" + std::to_string(level.currentEnemyTower());
    if (level.won())
        text += " won";
    if (level.lost())
        text += " lost";
    return text;
}

// The same text from what the game shows: the floors the tower views have built and not
// destroyed, the units the blocks hold with their health, the tower the camera and road map
// follow, and the win and loss notices.
std::string Text(LevelWorld& world) {
    Game::LevelEntity& level = world.level();
    const auto& units = *level.unitsByTowerBlocks();
    std::string text;
    const int towers = 1 + static_cast<int>(world.info().enemyTowers.size());
    for (int tower = 0; tower < towers; ++tower) {
        const auto view = tower == 0 ? level.playerTowerView() : level.enemyTowerView(tower - 1);
        text += " |";
        for (int floor = 1; floor <= view->builtFloorsNumber(); ++floor) {
            const auto block = view->FindBlock(floor);
            if (block->IsDestroyedFloor())
                continue;
            text += ' ';
            text += std::to_string(floor);
            text += ':';
            const GameData::UnitInfo* unit = nullptr;
            (void)units.TryGetValue(block->blockInfo(), unit);
            text += unit ? UnitText(unit->unitType, unit->unitSide, world.Health(unit)) : ".";
        }
    }
    int current = 0;
    for (std::size_t i = 0; i < world.info().enemyTowers.size(); ++i) {
        if (world.info().enemyTowers[i].get() == level.currentEnemyTower()->Value())
            current = static_cast<int>(i);
    }
    text += " @" + std::to_string(current);
    if (world.wins > 0)
        text += " won";
    if (world.losses > 0)
        text += " lost";
    return text;
}

TowerRef TowerOf(const BlockRef& block) {
    return block.tower < 0 ? kPlayerTower : EnemyTower(block.tower);
}

// The shipped levels, each loaded on its own without its tutorial hint (which takes no part
// in the rules), and the limits the game's autoplay searches with.
struct ShippedLevels {
    std::vector<std::unique_ptr<GameData::LevelInfo>> levels;
    Game::SolverLimits limits;
};

ShippedLevels LoadShippedLevels() {
    ShippedLevels shipped;
    auto runtime = MakeRuntime();
    GameData::ContentProvider content;
    LoadLevelContent(*runtime, content);
    shipped.limits = Game::LimitsFor(content);
    std::ifstream list(std::string(STACKSIEGE_CONTENT_DIR) + "/content.json");
    const auto files = nlohmann::json::parse(list).at("levels");
    for (const auto& file : files) {
        auto own = GameData::LoadLevel(runtime->templates(), file.get<std::string>());
        own->tutorial = nullptr;
        own->showPreview = false;
        shipped.levels.push_back(std::move(own));
    }
    runtime->Shutdown();
    return shipped;
}

std::unique_ptr<GameData::LevelInfo> CopyOf(const GameData::LevelInfo& level) {
    auto copy = std::make_unique<GameData::LevelInfo>();
    auto copyTower = [](const GameData::TowerInfo& tower) {
        auto towerCopy = std::make_unique<GameData::TowerInfo>();
        towerCopy->side = tower.side;
        for (const auto& block : tower.towerBlocks) {
            auto blockCopy = std::make_unique<GameData::TowerBlockInfo>();
            if (block->initialUnitInfo) {
                blockCopy->initialUnitInfo =
                    std::make_unique<GameData::UnitInfo>(*block->initialUnitInfo);
            }
            towerCopy->towerBlocks.push_back(std::move(blockCopy));
        }
        return towerCopy;
    };
    copy->playerTower = copyTower(*level.playerTower);
    for (const auto& tower : level.enemyTowers)
        copy->enemyTowers.push_back(copyTower(*tower));
    *copy->gameplayCameraSettings = *level.gameplayCameraSettings;
    *copy->previewCameraSettings = *level.previewCameraSettings;
    copy->environmentSceneName = level.environmentSceneName;
    copy->sourceFile = level.sourceFile;
    return copy;
}

// Every shipped level's winning line, dragged by the pointer through the real game, leaves
// after every drop what the rules' position shows after the same drop, and wins at its end.
TEST(RulesAgreement, EveryShippedLevelsWinningLinePlaysAsTheRulesSay) {
    const ShippedLevels shipped = LoadShippedLevels();
    ASSERT_FALSE(shipped.levels.empty());
    for (const auto& definition : shipped.levels) {
        SCOPED_TRACE(definition->sourceFile);
        const Game::SolveResult solved = Game::SolveLevel(*definition, shipped.limits);
        ASSERT_TRUE(solved.winnable);

        LevelWorld world(CopyOf(*definition));
        rules::Level rules(world.info());
        ASSERT_EQ(Text(world), Text(rules)) << "at the start";
        for (std::size_t step = 0; step < solved.moves.size(); ++step) {
            const Game::SolverMove& move = solved.moves[step];
            SCOPED_TRACE("move " + std::to_string(step + 1) + ": " + move.ToString());
            ASSERT_NE(rules::Drop::Apply(rules, move.from, move.to).outcome,
                      rules::Outcome::Nothing);
            world.DragBlocks(TowerOf(move.from), move.from.floor, TowerOf(move.to), move.to.floor);
            world.RunFor(kSettleSeconds);
            ASSERT_EQ(Text(world), Text(rules));
            ASSERT_EQ(Text(*world.level().rulesLevel()), Text(rules)) << "the level's own position";
        }
        EXPECT_TRUE(rules.won());
        EXPECT_EQ(world.wins, 1);
        EXPECT_EQ(world.losses, 0);
    }
}

Game::DropHintView* FindDropHint(LevelWorld& world) {
    for (const auto& object : world.runtime().objects()) {
        for (const auto& hint : object->GetComponentsInChildren<Game::DropHintView>()) {
            if (hint && !object->IsDestroyed())
                return hint.Get();
        }
    }
    return nullptr;
}

bool OnScreen(Engine::Vector2 point) {
    return point.x >= 0 && point.x <= Engine::Camera::kScreenWidth && point.y >= 0 &&
           point.y <= Engine::Camera::kScreenHeight;
}

// What the game did with a drop, by its log and its loss notice.
rules::Outcome OutcomeShown(const LevelWorld& world, int linesBefore, int lossesBefore) {
    const auto& lines = world.lines();
    for (auto line = lines.begin() + linesBefore; line != lines.end(); ++line) {
        if (*line == "The unit has been replaced to empty block")
            return rules::Outcome::Move;
        if (*line == "The units has been merged")
            return rules::Outcome::Merge;
        if (*line == "Fight Start")
            return world.losses > lossesBefore ? rules::Outcome::FightLost
                                               : rules::Outcome::FightWon;
    }
    return rules::Outcome::Nothing;
}

struct HintCase {
    std::string name;
    std::vector<Game::SolverMove> opening;
};

class HintAgreement : public testing::TestWithParam<HintCase> {};

// From a position with every kind of floor (own units of both types, an empty own floor, a
// gained floor, a captured enemy floor, enemies weaker, equal and stronger), every drop of
// every player unit on every floor on screen: the floor under the held unit shows, just before
// the release, exactly what the release then does.
TEST_P(HintAgreement, FloorUnderTheHeldUnitShowsWhatTheDropDoes) {
    const auto make = [] {
        return MakeLevel({PlayerSoldier(5), PlayerSoldier(3), PlayerGiant(2), PlayerSoldier(9)},
                         {{EnemySoldier(4), EnemyGiant(3), EnemySoldier(9)}, {EnemySoldier(2)}});
    };
    const auto playOpening = [](LevelWorld& world) {
        for (const Game::SolverMove& move : GetParam().opening) {
            world.DragBlocks(TowerOf(move.from), move.from.floor, TowerOf(move.to), move.to.floor);
            world.RunFor(kSettleSeconds);
        }
    };
    // Every pair of a player unit and a standing floor, refused drops included.
    struct Pair {
        BlockRef from;
        BlockRef to;
    };
    std::vector<Pair> drops;
    {
        LevelWorld world(make());
        playOpening(world);
        const auto& towers = world.level().rulesLevel()->towers();
        for (std::size_t fromSlot = 0; fromSlot < towers.size(); ++fromSlot) {
            for (const rules::Floor& start : towers[fromSlot].floors) {
                if (!start.unit || start.unit->side != UnitSide::PLAYER)
                    continue;
                for (std::size_t toSlot = 0; toSlot < towers.size(); ++toSlot) {
                    for (const rules::Floor& end : towers[toSlot].floors) {
                        drops.push_back({{static_cast<int>(fromSlot) - 1, start.number},
                                         {static_cast<int>(toSlot) - 1, end.number}});
                    }
                }
            }
        }
    }
    int checked = 0;
    for (const Pair& drop : drops) {
        LevelWorld world(make());
        playOpening(world);
        const auto from = world.ScreenOf(TowerOf(drop.from), drop.from.floor);
        const auto to = world.ScreenOf(TowerOf(drop.to), drop.to.floor);
        if (!OnScreen(from) || !OnScreen(to))
            continue;
        SCOPED_TRACE(drop.from.ToString() + " -> " + drop.to.ToString());
        Game::DropHintView* hint = FindDropHint(world);
        ASSERT_NE(hint, nullptr);
        auto& pointer = world.runtime().pointer();
        pointer.Press(from);
        world.Frames(1);
        pointer.Move(to);
        world.Frames(2);
        ASSERT_NE(hint->shownOutcome(), nullptr);
        const rules::Outcome shown = *hint->shownOutcome();
        const int lines = static_cast<int>(world.lines().size());
        const int losses = world.losses;
        pointer.Release(to);
        world.Frames(2);
        EXPECT_EQ(rules::ToString(shown),
                  std::string(rules::ToString(OutcomeShown(world, lines, losses))));
        ++checked;
    }
    EXPECT_GE(checked, static_cast<int>(drops.size()) / 2) << "most drops are on screen";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, HintAgreement,
    testing::Values(
        // The player's soldier of 5 stands in the captured floor 1 of the first enemy tower.
        HintCase{"WithACapturedFloor", {{{-1, 1}, {0, 1}}}},
        // ... and has come back to the player's tower, which gained floor 5.
        HintCase{"WithAGainedFloor", {{{-1, 1}, {0, 1}}, {{0, 1}, {-1, 1}}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace LevelTest
