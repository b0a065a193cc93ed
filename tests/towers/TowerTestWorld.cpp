/*
 * Builds a set of towers in a headless engine and lets tests empty blocks and step frames. The
 * constructor starts the runtime, loads the templates, fills the settings and the level, and gives
 * each tower entity the same shared maps and channels. EmptyBlock stands in for the rules: it
 * writes a drop result, then sends the notices the towers answer. The entities hold raw pointers
 * into this object's level and content, so they are disposed before the runtime and that data go.
 */
#include "towers/TowerTestWorld.h"

#include "common/ShippedPlayTemplates.h"
#include "engine/content/Template.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerComponents.h"
#include "towers/TowerView.h"

namespace TowerTest {

namespace {

std::unique_ptr<GameData::TowerInfo> MakeTower(GameData::UnitSide side, int floors) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    tower->side = side;
    for (int i = 0; i < floors; ++i) {
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        block->initialUnitInfo =
            std::make_unique<GameData::UnitInfo>(GameData::UnitInfo{.unitSide = side});
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

}  // namespace

TowerWorld::TowerWorld(std::vector<int> floors, float firstFloorHeight, float floorsGap,
                       float towersGap) {
    auto registry = Engine::ComponentRegistry::WithEngineComponents();
    Game::RegisterTowerComponents(registry);
    Engine::Runtime::Options options;
    options.contentDir = STACKSIEGE_CONTENT_DIR;
    options.seed = 11;
    _runtime = std::make_unique<Engine::Runtime>(options, std::move(registry));

    TestContent::LoadShippedTowerTemplates(_runtime->templates(), _content.tower);
    _content.settings.gameSettings.towersGap = towersGap;
    _content.settings.towerSettings.floorsGap = floorsGap;
    _content.settings.towerSettings.firstFloorHeight = firstFloorHeight;

    // An empty list throws std::out_of_range here. {3, 4, 2} gives the player three floors and two
    // enemy towers four and two.
    _level.playerTower = MakeTower(GameData::UnitSide::PLAYER, floors.at(0));
    for (size_t i = 1; i < floors.size(); ++i)
        _level.enemyTowers.push_back(MakeTower(GameData::UnitSide::ENEMY, floors[i]));

    for (int tower = 0; tower < static_cast<int>(floors.size()); ++tower) {
        // Units enter the map, keyed by the address of their record, before the entity that is to
        // place them is built.
        for (const auto& block : Record(tower).towerBlocks) {
            auto& unit = Engine::CreateGameObject("Unit");
            (*unitsTransforms)[block->initialUnitInfo.get()] =
                unit.GetComponent<Engine::Transform>();
        }
        const auto& record = Record(tower);
        _towers.push_back(std::make_shared<Game::TowerEntity>(Game::TowerEntity::Ctx{
            .onInputEndOnTowerBlock = onInputEndOnTowerBlock,
            .unitsByTowerBlocks = unitsByTowerBlocks,
            .towerBlocksByTowers = towerBlocksByTowers,
            .unitsTransforms = unitsTransforms,
            .onTowerBlockGotEmpty = onTowerBlockGotEmpty,
            .unitSide = record.side,
            .towerInfo = &record,
            .levelInfo = &_level,
            .contentProvider = &_content,
            .lastDrop = lastDrop,
        }));
    }
    _runtime->Frame();
}

TowerWorld::~TowerWorld() {
    for (const auto& tower : _towers)
        tower->Dispose();
    _runtime->Shutdown();
}

Game::TowerViewBase& TowerWorld::View(int tower) const {
    return *_towers.at(static_cast<size_t>(tower))->towerView();
}

Game::TowerBlockViewBase& TowerWorld::Block(int tower, int floor) const {
    auto block = View(tower).FindBlock(floor);
    // FindBlock's handle may be dead, as for a floor above the highest one; throwing stops the
    // test before it is dereferenced.
    if (!block.IsAlive())
        throw std::out_of_range("no such floor");
    return *block;
}

const GameData::TowerInfo& TowerWorld::Record(int tower) const {
    return tower == 0 ? *_level.playerTower
                      : *_level.enemyTowers.at(static_cast<size_t>(tower - 1));
}

Engine::Transform& TowerWorld::UnitObject(int tower, int floor) const {
    // Floors count from 1, indices from 0. Only the level's initial units can be found: gained
    // floors are kept in _gainedFloors, outside the record, and have no unit.
    const auto* unit =
        Record(tower).towerBlocks.at(static_cast<size_t>(floor - 1))->initialUnitInfo.get();
    return *unitsTransforms->at(unit);
}

void TowerWorld::EmptyBlock(const GameData::TowerBlockInfo* block) {
    rules::DropResult drop;
    drop.emptiedBlock = block;
    // Starting at 1 skips the player's tower, so its blocks leave floorLost and floorGained unset.
    // In a {3, 4, 2} world, index 2 of tower 1 gives enemy index 0, floor 3 lost and floor 4
    // gained.
    for (int tower = 1; tower < static_cast<int>(_towers.size()); ++tower) {
        const auto& blocks = Record(tower).towerBlocks;
        for (size_t index = 0; index < blocks.size(); ++index) {
            if (blocks[index].get() != block)
                continue;
            drop.floorLost =
                rules::LostFloor{tower - 1, &Record(tower), static_cast<int>(index) + 1, block};
            // Allocated one by one, so the address handed out below stays valid when the vector
            // grows.
            _gainedFloors.push_back(std::make_unique<GameData::TowerBlockInfo>());
            drop.floorGained =
                rules::GainedFloor{View(0).builtFloorsNumber() + 1, _gainedFloors.back().get()};
        }
    }
    *lastDrop = drop;
    // The drop went into the object the entities already share, and before these calls, because
    // the towers react while the calls run.
    unitsByTowerBlocks->Set(block, nullptr);
    onTowerBlockGotEmpty->Notify(block);
}

void TowerWorld::Frames(int count) {
    for (int i = 0; i < count; ++i)
        _runtime->Frame();
}

}  // namespace TowerTest
