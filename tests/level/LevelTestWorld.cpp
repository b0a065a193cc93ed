/*
 * Builds a playable level without a window loop and lets a test play it by pointer. Specs become
 * the level's records, a world wires a runtime, the content and the level's events together, and
 * drags and waits then advance the runtime frame by frame. Records and units are identified by
 * address, so the world keeps the level info that the level entity points into. Queries read
 * either the records as defined or the level's live state, and the two drift apart as units move.
 */
#include "level/LevelTestWorld.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraComponents.h"
#include "common/ShippedPlayTemplates.h"
#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/UI.h"
#include "level/LevelComponents.h"
#include "level/UnitView.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerComponents.h"
#include "towers/TowerView.h"
#include "tutorial/TutorialComponents.h"
#include "ui/UiComponents.h"

namespace LevelTest {

using GameData::UnitSide;
using GameData::UnitType;

UnitSpec PlayerSoldier(int health) {
    return {UnitSide::PLAYER, UnitType::SOLDIER, health};
}
UnitSpec PlayerGiant(int health) {
    return {UnitSide::PLAYER, UnitType::GIANT, health};
}
UnitSpec EnemySoldier(int health) {
    return {UnitSide::ENEMY, UnitType::SOLDIER, health};
}
UnitSpec EnemyGiant(int health) {
    return {UnitSide::ENEMY, UnitType::GIANT, health};
}

namespace {

// Specs are listed from the bottom up: the first one becomes floor 1. Every block starts with a
// unit, so an empty floor can only arise through play. The tower's side is set apart from its
// units' sides, and nothing here compares them.
std::unique_ptr<GameData::TowerInfo> MakeTower(UnitSide side, const TowerSpec& units) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    tower->side = side;
    for (const UnitSpec& spec : units) {
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        block->initialUnitInfo = std::make_unique<GameData::UnitInfo>(GameData::UnitInfo{
            .unitSide = spec.side, .unitType = spec.type, .startingHealth = spec.health});
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

}  // namespace

std::unique_ptr<GameData::LevelInfo> MakeLevel(const TowerSpec& player,
                                               const std::vector<TowerSpec>& enemies) {
    auto level = std::make_unique<GameData::LevelInfo>();
    level->playerTower = MakeTower(UnitSide::PLAYER, player);
    for (const TowerSpec& enemy : enemies)
        level->enemyTowers.push_back(MakeTower(UnitSide::ENEMY, enemy));
    return level;
}

// The registry is moved into the runtime, so all component kinds have to be registered before that
// last step.
std::unique_ptr<Engine::Runtime> MakeRuntime(std::uint64_t seed,
                                             const std::filesystem::path& contentDir) {
    auto registry = Engine::ComponentRegistry::WithEngineComponents();
    Game::RegisterLevelComponents(registry);
    Game::RegisterTowerComponents(registry);
    Game::RegisterCameraComponents(registry);
    Game::RegisterTutorialComponents(registry);
    Game::UI::RegisterUiComponents(registry);
    Engine::Runtime::Options options;
    options.contentDir = contentDir;
    options.seed = seed;
    return std::make_unique<Engine::Runtime>(options, std::move(registry));
}

void LoadLevelContent(Engine::Runtime& runtime, GameData::ContentProvider& content) {
    TestContent::LoadShippedPlayTemplates(runtime.templates(), content);
}

LevelWorld::LevelWorld(std::unique_ptr<GameData::LevelInfo> level)
    : LevelWorld(std::move(level), Options{}) {}

// The seed is fixed at 7, so each world starts from the same one. Content is loaded through the
// runtime's templates and therefore needs the runtime first.
LevelWorld::LevelWorld(std::unique_ptr<GameData::LevelInfo> level, Options options)
    : _logRoute(std::make_unique<Engine::ScopedDebugLog>(_log)),
      _runtime(MakeRuntime(7, options.contentDir)),
      _info(std::move(level)) {
    LoadLevelContent(*_runtime, _content);
    auto& uiObject = Engine::CreateGameObject("UI");
    uiObject.AddComponent<Engine::UIRoot>();

    // Subscribed before the level exists, so that nothing it raises while being built is missed. A
    // loss also moves the state to GAMEOVER, whereas a win is only counted and leaves the state as
    // it was.
    _flow.push_back(
        onStartCalled->Subscribe([this] { gameState->SetValue(GameData::GameState::ACTION); }));
    _flow.push_back(onPreviewRequested->Subscribe(
        [this] { gameState->SetValue(GameData::GameState::PREVIEW); }));
    _flow.push_back(onLoss->Subscribe([this] {
        ++losses;
        gameState->SetValue(GameData::GameState::GAMEOVER);
    }));
    _flow.push_back(onWin->Subscribe([this] { ++wins; }));
    if (!options.tutorial.empty())
        _info->tutorial = &_runtime->templates().Load(options.tutorial);
    // Runs last before the level is built, so preferences or records changed here are already in
    // place when the level reads them.
    if (options.beforeBuild)
        options.beforeBuild(*this);

    _level = std::make_shared<Game::LevelEntity>(Game::LevelEntity::Ctx{
        .gameState = gameState,
        .levelIndex = levelIndex,
        .onStart = onStart,
        .onWin = onWin,
        .onLoss = onLoss,
        .onStartCalled = onStartCalled,
        .onPreviewRequested = onPreviewRequested,
        .levelInfo = _info.get(),
        .uiRoot = uiObject.GetComponent<Engine::Transform>(),
        .contentProvider = &_content,
        .movesMade = movesMade,
        .playHelp = playHelp,
        .onHintShown = onHintShown,
        .onLevelStuck = onLevelStuck,
        .entrance = options.entrance,
    });
    // One frame passes before the test gets the world, so its first checks see the level after
    // that frame.
    _runtime->Frame();
}

// The level is disposed while the runtime still runs. After DisposeLevel the pointer is still set,
// so Dispose is called a second time here and has to bear that.
LevelWorld::~LevelWorld() {
    if (_level)
        _level->Dispose();
    _runtime->Shutdown();
}

void LevelWorld::DisposeLevel() {
    _level->Dispose();
    _runtime->FlushDestruction();
}

// Floors count from 1 and keep their numbers when lower ones are lost. A missing tower or floor
// throws, which fails the test at once instead of handing back a dead view.
Game::TowerBlockViewBase& LevelWorld::Block(TowerRef tower, int floor) {
    auto view = tower.index == TowerRef::kPlayer ? _level->playerTowerView()
                                                 : _level->enemyTowerView(tower.index);
    if (!view.IsAlive())
        throw std::out_of_range("no such tower");
    auto block = view->FindBlock(floor);
    if (!block.IsAlive())
        throw std::out_of_range("no such floor");
    return *block;
}

const GameData::TowerBlockInfo* LevelWorld::BlockInfo(TowerRef tower, int floor) {
    return Block(tower, floor).blockInfo();
}

// Reads the starting record, so the answer stays the same wherever the unit has gone since. Floor
// 1 is index 0; floor 0 turns into a huge index and throws.
const GameData::UnitInfo* LevelWorld::DefinedUnit(TowerRef tower, int floor) const {
    const GameData::TowerInfo& record =
        tower.index == TowerRef::kPlayer ? *_info->playerTower
                                         : *_info->enemyTowers.at(static_cast<size_t>(tower.index));
    return record.towerBlocks.at(static_cast<size_t>(floor - 1))->initialUnitInfo.get();
}

// The live counterpart of DefinedUnit: the unit the level now records in the block, null when it
// is empty.
const GameData::UnitInfo* LevelWorld::UnitIn(TowerRef tower, int floor) {
    return (*_level->unitsByTowerBlocks())[BlockInfo(tower, floor)];
}

// Searches all objects and skips those already marked destroyed, so a removed unit gives null even
// if its object is still listed.
Game::UnitViewBase* LevelWorld::ViewOf(const GameData::UnitInfo* unit) const {
    for (const auto& object : _runtime->objects()) {
        auto view = object->GetComponent<Game::UnitViewBase>();
        if (view.IsAlive() && view->unitInfo() == unit && !object->IsDestroyed())
            return view.Get();
    }
    return nullptr;
}

int LevelWorld::Health(const GameData::UnitInfo* unit) const {
    return (*_level->unitsCurrentHealth())[unit];
}

Engine::Vector2 LevelWorld::ScreenOf(Engine::Vector3 world) {
    const Engine::Vector3 screen = Engine::Camera::main().WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

Engine::Vector2 LevelWorld::ScreenOf(TowerRef tower, int floor) {
    return ScreenOf(Block(tower, floor).ColliderCenter());
}

// Takes 8 frames: one for the press, five for the moves, two after the release. From x 100 to x
// 200 the pointer passes 120, 140, 160, 180 and 200. The second frame after the release is needed
// because the dragged unit is cleared only then.
void LevelWorld::Drag(Engine::Vector2 from, Engine::Vector2 to) {
    _runtime->pointer().Press(from);
    _runtime->Frame();
    for (int step = 1; step <= 5; ++step) {
        const float t = static_cast<float>(step) / 5.0f;
        _runtime->pointer().Move(from + (to - from) * t);
        _runtime->Frame();
    }
    _runtime->pointer().Release(to);
    _runtime->Frame();
    _runtime->Frame();
}

// Both points are worked out before the press, so a block that is still sliding is aimed at where
// it stood then.
void LevelWorld::DragBlocks(TowerRef fromTower, int fromFloor, TowerRef toTower, int toFloor) {
    Drag(ScreenOf(fromTower, fromFloor), ScreenOf(toTower, toFloor));
}

void LevelWorld::Frames(int count) {
    for (int i = 0; i < count; ++i)
        _runtime->Frame();
}

void LevelWorld::RunFor(double seconds) {
    const double step = _runtime->options().fixedDeltaTime;
    // Rounds up to whole frames, so at least the asked time passes. The small subtraction absorbs
    // floating-point error: with a step of 1/60 s, 0.2 s gives 12 frames even if the quotient
    // lands a hair above 12.
    Frames(static_cast<int>(std::ceil(seconds / step - 1e-6)));
}

// Counts whole lines that match exactly; a line that merely contains the text does not count.
int LevelWorld::CountLines(const std::string& line) const {
    return static_cast<int>(std::count(_log->lines.begin(), _log->lines.end(), line));
}

int LevelWorld::CountObjectsNamed(const std::string& name) const {
    int count = 0;
    for (const auto& object : _runtime->objects()) {
        if (object->name() == name && !object->IsDestroyed())
            ++count;
    }
    return count;
}

}  // namespace LevelTest
