#pragma once

#include <memory>
#include <vector>

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "engine/objects/Runtime.h"
#include "framework/ReactiveEvent.h"
#include "rules/Drop.h"
#include "towers/TowerEntity.h"

namespace Game {
class TowerBlockViewBase;
class TowerViewBase;
}  // namespace Game

namespace TowerTest {

// A headless engine with the shipped tower templates, the level's shared maps and channels
// created by hand, and plain scene objects standing in for units.
class TowerWorld {
public:
    // The player tower and the enemy towers get `floors[0]`, `floors[1]`, ... blocks, each
    // holding a unit of the tower's side.
    TowerWorld(std::vector<int> floors, float firstFloorHeight = 1, float floorsGap = 2,
               float towersGap = 6);
    ~TowerWorld();
    TowerWorld(const TowerWorld&) = delete;
    TowerWorld& operator=(const TowerWorld&) = delete;

    [[nodiscard]] Engine::Runtime& runtime() { return *_runtime; }
    [[nodiscard]] const GameData::LevelInfo& level() const { return _level; }
    // Tower 0 is the player's, 1.. the enemy towers.
    [[nodiscard]] Game::TowerViewBase& View(int tower) const;
    [[nodiscard]] Game::TowerBlockViewBase& Block(int tower, int floor) const;
    [[nodiscard]] const GameData::TowerInfo& Record(int tower) const;
    [[nodiscard]] Engine::Transform& UnitObject(int tower, int floor) const;

    // Announces that the block has just lost its unit, as the rules do: first the drop that
    // emptied it (an enemy floor lost and a player floor gained, or no change for a block of
    // the player's tower), then the notice.
    void EmptyBlock(const GameData::TowerBlockInfo* block);
    void Frames(int count);

    std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>
        onInputEndOnTowerBlock =
            std::make_shared<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>();
    std::shared_ptr<GameData::UnitsByTowerBlocks> unitsByTowerBlocks =
        std::make_shared<GameData::UnitsByTowerBlocks>();
    std::shared_ptr<GameData::TowerBlocksByTowers> towerBlocksByTowers =
        std::make_shared<GameData::TowerBlocksByTowers>();
    std::shared_ptr<GameData::UnitsTransforms> unitsTransforms =
        std::make_shared<GameData::UnitsTransforms>();
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>
        onTowerBlockGotEmpty =
            std::make_shared<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>();
    std::shared_ptr<rules::DropResult> lastDrop = std::make_shared<rules::DropResult>();

private:
    std::unique_ptr<Engine::Runtime> _runtime;
    GameData::ContentProvider _content;
    GameData::LevelInfo _level;
    std::vector<std::shared_ptr<Game::TowerEntity>> _towers;
    // Records of the floors the player's tower gained.
    std::vector<std::unique_ptr<GameData::TowerBlockInfo>> _gainedFloors;
};

}  // namespace TowerTest
