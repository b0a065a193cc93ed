/*
 * Assembles one running level: the constructor creates the game logic, the input view, and then
 * towers, units, camera, road map and play help, and gives them shared channels to talk through. A
 * drop travels over the input channels to LevelPM, which applies it to the one rules position and
 * announces the result on further channels. Creation order matters, because later steps use maps
 * and lists that earlier ones fill. Child entities are handed to AddUnsafe, while the scene
 * objects made here and the environment scene are released explicitly in OnDispose.
 */
#include "level/LevelEntity.h"

#include <utility>

#include "camera/CameraEntity.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "level/DropHintView.h"
#include "level/LevelEntrance.h"
#include "level/LevelPM.h"
#include "level/LevelView.h"
#include "level/PlayHelpPM.h"
#include "level/UnitEntity.h"
#include "rules/Drop.h"
#include "rules/Level.h"
#include "towers/LevelEffect.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerEntity.h"
#include "towers/TowerView.h"
#include "tutorial/TutorialEntity.h"
#include "tutorial/TutorialView.h"
#include "ui/RoadMapUIEntity.h"

namespace Game {

using GameData::TowerBlockInfo;
using GameData::TowerInfo;
using GameData::UnitInfo;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveEvent;
using Orbant::Reactive::ReactiveTrigger;

// The channels and maps every part of the level shares; they live as long as the level. The
// channels are in the running engine's pool, with the thousands of subscriptions a level
// makes to them.
struct LevelEntity::Channels {
    // Null means that no tower has been chosen yet; LevelPM answers that by taking the first enemy
    // tower, and after that moves on one tower at a time.
    std::shared_ptr<ObservableValue<const TowerInfo*>> currentEnemyTower =
        Engine::MakeShared<ObservableValue<const TowerInfo*>>(nullptr);
    std::shared_ptr<GameData::UnitsByTowerBlocks> unitInfosByTowerBlocks =
        Engine::MakeShared<GameData::UnitsByTowerBlocks>();
    // Keyed by the address of the unit's definition. LevelPM looks up a beaten or merged unit here
    // to dispose its entity, and leaves the entry in place.
    std::shared_ptr<UnitEntitiesByUnitInfo> unitEntitiesByUnityInfo =
        std::make_shared<UnitEntitiesByUnitInfo>();
    std::shared_ptr<GameData::TowerBlocksByTowers> towerBlocksByTowers =
        std::make_shared<GameData::TowerBlocksByTowers>();
    std::shared_ptr<GameData::UnitsTransforms> unitsTransforms =
        std::make_shared<GameData::UnitsTransforms>();
    std::shared_ptr<ObservableValue<const UnitInfo*>> draggedUnit =
        Engine::MakeShared<ObservableValue<const UnitInfo*>>(nullptr);
    std::shared_ptr<ReactiveEvent<const UnitInfo*>> onInputBeginOnUnit =
        Engine::MakeShared<ReactiveEvent<const UnitInfo*>>();
    std::shared_ptr<GameData::UnitsCurrentHealth> unitsCurrentHealth =
        Engine::MakeShared<GameData::UnitsCurrentHealth>();
    std::shared_ptr<ReactiveEvent<const TowerBlockInfo*>> onTowerBlockGotEmpty =
        Engine::MakeShared<ReactiveEvent<const TowerBlockInfo*>>();
    std::shared_ptr<ReactiveTrigger> onInputEnd = Engine::MakeShared<ReactiveTrigger>();
    std::shared_ptr<ReactiveEvent<const TowerBlockInfo*>> onInputEndOnTowerBlock =
        Engine::MakeShared<ReactiveEvent<const TowerBlockInfo*>>();
    // Carries the unit that remains after the merge and the health it gained.
    std::shared_ptr<ReactiveEvent<const UnitInfo*, int>> onUnitMerged =
        Engine::MakeShared<ReactiveEvent<const UnitInfo*, int>>();
    // Carries the winner, the loser and the health gained, in that order; the gain is 0 when the
    // enemy wins.
    std::shared_ptr<ReactiveEvent<const UnitInfo*, const UnitInfo*, int>> onFight =
        Engine::MakeShared<ReactiveEvent<const UnitInfo*, const UnitInfo*, int>>();
    std::shared_ptr<ReactiveTrigger> onPreviewEnd = Engine::MakeShared<ReactiveTrigger>();
    // The floor under the pointer while a unit is held (a look only; the rules never read it).
    std::shared_ptr<ObservableValue<const TowerBlockInfo*>> hoveredBlock =
        Engine::MakeShared<ObservableValue<const TowerBlockInfo*>>(nullptr);
    // Carries the block left and the block dropped on, and fires after the drop has been carried
    // out on the maps.
    std::shared_ptr<ReactiveEvent<const TowerBlockInfo*, const TowerBlockInfo*>> onMoveResolved =
        std::make_shared<ReactiveEvent<const TowerBlockInfo*, const TowerBlockInfo*>>();
    // The hint's hand, while one shows, and what keeps it visible.
    Engine::Ref<TutorialView> hintMove;
    std::shared_ptr<ObservableValue<bool>> hintMoveShown =
        std::make_shared<ObservableValue<bool>>(true);
    Engine::Ref<LevelView> view;
    // The level's live position, which the rules apply every drop to, and the drop they
    // applied last.
    std::shared_ptr<rules::Level> rulesLevel;
    // One object, overwritten in place. LevelPM fills it before it touches the maps or notifies,
    // so a tower that reacts to an emptied block already reads the drop that caused it.
    std::shared_ptr<rules::DropResult> lastDrop = std::make_shared<rules::DropResult>();

    std::shared_ptr<LevelPM> pm;
    // Position 0 is the player's tower and enemy tower i is at i + 1; the view getters depend on
    // this.
    std::vector<std::shared_ptr<TowerEntity>> towers;
};

// The rules position made in CreatePM is needed by the drop hint in CreateView, and the entrance
// can only move towers that BuildLevel has made, so these calls can't be swapped.
LevelEntity::LevelEntity(Ctx ctx) : _ctx(std::move(ctx)), _channels(std::make_unique<Channels>()) {
    CreatePM();
    CreateView();
    BuildLevel();
    if (_ctx.entrance == Ctx::Entrance::SlideIn)
        PlayEntrance();
}

// Leaves out towers whose view is gone. The raw pointers are used only during the call to Play,
// which doesn't keep the list.
void LevelEntity::PlayEntrance() {
    std::vector<Engine::Transform*> towers;
    for (const auto& tower : _channels->towers) {
        if (auto view = tower->towerView())
            towers.push_back(&view->transform());
    }
    LevelEntrance::Play(towers, _ctx.contentProvider->Settings().GameSettings().towersGap);
}

LevelEntity::~LevelEntity() = default;

// LevelPM acts while it is being constructed: it resets the move count, notifies onStart, picks
// the first enemy tower and asks for either the preview or the start. All of that happens before
// the first tower entity exists.
void LevelEntity::CreatePM() {
    Channels& c = *_channels;
    // Must come before LevelPM, which gets this pointer and applies drops through it. The
    // definition is dereferenced here, so levelInfo must not be null.
    c.rulesLevel = std::make_shared<rules::Level>(*_ctx.levelInfo);
    c.pm = AddUnsafe(std::make_shared<LevelPM>(LevelPM::Ctx{
        .draggedUnit = c.draggedUnit,
        .unitsByTowerBlocks = c.unitInfosByTowerBlocks,
        .gameState = _ctx.gameState,
        .currentEnemyTower = c.currentEnemyTower,
        .unitEntitiesByUnityInfo = c.unitEntitiesByUnityInfo,
        .onUnitMerged = c.onUnitMerged,
        .onFight = c.onFight,
        .unitsCurrentHealth = c.unitsCurrentHealth,
        .onStartCalled = _ctx.onStartCalled,
        .onPreviewRequested = _ctx.onPreviewRequested,
        .onPreviewEnd = c.onPreviewEnd,
        .onStart = _ctx.onStart,
        .onLoss = _ctx.onLoss,
        .onWin = _ctx.onWin,
        .onTowerBlockGotEmpty = c.onTowerBlockGotEmpty,
        .onInputBeginOnUnit = c.onInputBeginOnUnit,
        .onInputEndOnTowerBlock = c.onInputEndOnTowerBlock,
        .onInputEnd = c.onInputEnd,
        .levelInfo = _ctx.levelInfo,
        .movesMade = _ctx.movesMade,
        .level = c.rulesLevel,
        .lastDrop = c.lastDrop,
        .onMoveResolved = c.onMoveResolved,
    }));
}

void LevelEntity::CreateView() {
    Engine::GameObject& object = Engine::CreateGameObject("LevelView");
    LevelView& view = object.AddComponent<LevelView>();
    // Kept as a Ref rather than a plain reference, so that OnDispose can ask whether the view is
    // still alive before destroying its object.
    _channels->view = view.GetComponent<LevelView>();
    view.SetCtx({.onInputEnd = _channels->onInputEnd});
    CreateDropHint(object.transform());
}

void LevelEntity::CreateDropHint(Engine::Transform& levelView) {
    const Engine::Template* prefab = _ctx.contentProvider->DropHint();
    if (prefab == nullptr)
        return;
    // Under the level's own object, so that it goes with the level.
    auto hint = Engine::Instantiate<DropHintView>(*prefab, &levelView);
    // The hint shares the live rules position instead of a copy, so what it shows is judged on the
    // same position that the next drop will change.
    hint->SetCtx({
        .draggedUnit = _channels->draggedUnit,
        .level = _channels->rulesLevel,
        .hoveredBlock = _channels->hoveredBlock,
    });
}

// The player's tower has to be created first, since the getters find towers by creation order. The
// tutorial follows the towers because it looks up floors through BlockTransform.
void LevelEntity::BuildLevel() {
    LoadEnvironmentScene();
    CreateTower(*_ctx.levelInfo->playerTower, GameData::UnitSide::PLAYER);
    for (const auto& tower : _ctx.levelInfo->enemyTowers)
        CreateTower(*tower, GameData::UnitSide::ENEMY);
    if (_ctx.levelInfo->tutorial != nullptr)
        CreateTutorialEntity();
    CreateCameraEntity();
    CreateRoadMapUIEntity();
    CreatePlayHelp();
}

// An empty name means the level has no such scene. Loading and unloading both ask here, so they
// stay paired.
bool LevelEntity::HasEnvironmentScene() const {
    return !_ctx.levelInfo->environmentSceneName.empty();
}

void LevelEntity::LoadEnvironmentScene() {
    if (HasEnvironmentScene())
        Engine::SceneManager::LoadSceneAdditive(_ctx.levelInfo->environmentSceneName);
}

// Stores the address of towerInfo in the tower's context, so it must be a part of the level
// definition and never a temporary. Each call appends one tower, which makes the order of calls
// the tower's index.
void LevelEntity::CreateTower(const TowerInfo& towerInfo, GameData::UnitSide unitSide) {
    // Units come first: building a block puts its unit into it at once, by the transform each
    // unit entity registers while it is constructed.
    for (const auto& block : towerInfo.towerBlocks)
        CreateUnit(*block);
    Channels& c = *_channels;
    c.towers.push_back(AddUnsafe(std::make_shared<TowerEntity>(TowerEntity::Ctx{
        .onInputEndOnTowerBlock = c.onInputEndOnTowerBlock,
        .unitsByTowerBlocks = c.unitInfosByTowerBlocks,
        .towerBlocksByTowers = c.towerBlocksByTowers,
        .unitsTransforms = c.unitsTransforms,
        .onTowerBlockGotEmpty = c.onTowerBlockGotEmpty,
        .unitSide = unitSide,
        .towerInfo = &towerInfo,
        .levelInfo = _ctx.levelInfo,
        .contentProvider = _ctx.contentProvider,
        .lastDrop = c.lastDrop,
    })));
}

// The entry made at the end is what lets LevelPM remove the unit later: without it, a beaten
// unit's entity would not be found and would stay.
void LevelEntity::CreateUnit(const TowerBlockInfo& initialTowerBlock) {
    // Every defined block holds a unit; content loading refuses one that does not.
    const UnitInfo* unit = initialTowerBlock.initialUnitInfo.get();
    if (unit == nullptr)
        return;
    Channels& c = *_channels;
    auto entity = AddUnsafe(Engine::MakeShared<UnitEntity>(UnitEntity::Ctx{
        .onInputBegin = c.onInputBeginOnUnit,
        .unitsCurrentHealth = c.unitsCurrentHealth,
        .draggedUnit = c.draggedUnit,
        .unitsTransforms = c.unitsTransforms,
        .onUnitMerged = c.onUnitMerged,
        .onFight = c.onFight,
        .unitInfo = unit,
        .contentProvider = _ctx.contentProvider,
        .hoveredBlock = c.hoveredBlock,
        .unitsByTowerBlocks = c.unitInfosByTowerBlocks,
    }));
    (*c.unitEntitiesByUnityInfo)[unit] = std::move(entity);
}

// The floor lookup runs when the tutorial asks, not now, so it sees the views as they are at that
// moment. It captures this, so it must not be called once the level is destroyed.
void LevelEntity::CreateTutorialEntity() {
    AddUnsafe(std::make_shared<TutorialEntity>(TutorialEntity::Ctx{
        .unitsByTowerBlocks = _channels->unitInfosByTowerBlocks,
        .gameState = _ctx.gameState,
        .tutorialPrefab = _ctx.levelInfo->tutorial,
        .uiRoot = _ctx.uiRoot,
        .unitsTransforms = _channels->unitsTransforms,
        .levelInfo = _ctx.levelInfo,
        .floorTransform = [this](const BlockRef& block) { return BlockTransform(block); },
    }));
}

// The current enemy tower is already set at this point if the level has one, because LevelPM chose
// it during its construction.
void LevelEntity::CreateCameraEntity() {
    AddUnsafe(std::make_shared<CameraEntity>(CameraEntity::Ctx{
        .currentEnemyTower = _channels->currentEnemyTower,
        .gameState = _ctx.gameState,
        .onPreviewEnd = _channels->onPreviewEnd,
        .levelInfo = _ctx.levelInfo,
        .contentProvider = _ctx.contentProvider,
    }));
}

// Uses the same win trigger that LevelPM notifies, at most once per level.
void LevelEntity::CreateRoadMapUIEntity() {
    AddUnsafe(std::make_shared<UI::RoadMapUIEntity>(UI::RoadMapUIEntity::Ctx{
        .levelIndex = _ctx.levelIndex,
        .currentEnemyTower = _channels->currentEnemyTower,
        .onLevelWin = _ctx.onWin,
        .levelInfo = _ctx.levelInfo,
        .uiRoot = _ctx.uiRoot,
        .contentProvider = _ctx.contentProvider,
    }));
}

// Without the help channels the whole helper is left out, so such a level has neither hints nor a
// stuck check, even when a line finder is given.
void LevelEntity::CreatePlayHelp() {
    if (!_ctx.playHelp)
        return;
    // The subscription below captures this copy, which keeps the channels alive for as long as the
    // subscription exists.
    const std::shared_ptr<UI::PlayHelpChannels> help = _ctx.playHelp;
    // A new level is never stuck to begin with, whatever the last one was.
    help->levelStuck->SetValue(false);
    AddUnsafe(_channels->draggedUnit->Subscribe(
        [help](const UnitInfo* unit) { help->unitHeld->SetValue(unit != nullptr); }));
    AddUnsafe(std::make_shared<PlayHelpPM>(PlayHelpPM::Ctx{
        .levelInfo = _ctx.levelInfo,
        .lineFinder = _ctx.lineFinder,
        .towerBlocksByTowers = _channels->towerBlocksByTowers,
        .gameState = _ctx.gameState,
        .draggedUnit = _channels->draggedUnit,
        .onMoveResolved = _channels->onMoveResolved,
        .playHelp = help,
        .onHintShown = _ctx.onHintShown,
        .onLevelStuck = _ctx.onLevelStuck,
        .showMove = [this](const std::optional<LineMove>& move) { ShowHintMove(move); },
        .hintCostsVideo = _ctx.contentProvider->Settings().Hints().rewardedAd,
    }));
}

// Takes the old hand away before anything else, so at most one is on screen and a call without a
// move simply clears it.
void LevelEntity::ShowHintMove(const std::optional<LineMove>& move) {
    Channels& c = *_channels;
    if (c.hintMove.IsAlive())
        Engine::Destroy(c.hintMove->gameObject());
    // Reset before the early returns, so that the member doesn't go on referring to a destroyed
    // hand.
    c.hintMove = {};
    const Engine::Template* prefab = _ctx.contentProvider->HintMove();
    // Once the level is disposed, its cleanup has run and would not remove a new hand.
    if (!move || prefab == nullptr || IsDisposed())
        return;
    auto from = BlockTransform(move->from);
    auto to = BlockTransform(move->to);
    // The hand needs both ends; if either floor has no view, no hint is drawn.
    if (!from || !to)
        return;
    c.hintMove = Engine::Instantiate<TutorialView>(*prefab, _ctx.uiRoot.Get());
    c.hintMove->SetCtx({c.hintMoveShown, from, to});
}

// A negative tower number means the player's tower, and 0 is the first enemy tower. For example,
// tower 1 with floor 2 reads position 2 of the tower list and asks that view for floor 2. The
// result is empty when the tower or the floor isn't there.
Engine::Ref<Engine::Transform> LevelEntity::BlockTransform(const BlockRef& block) const {
    const Engine::Ref<TowerViewBase> tower =
        block.tower < 0 ? playerTowerView() : enemyTowerView(block.tower);
    if (!tower)
        return {};
    const auto view = tower->FindBlock(block.floor);
    if (!view)
        return {};
    // The Ref is built from the transform's own shared pointer, cast back to Transform, so it
    // joins the existing ownership instead of starting a second one.
    return Engine::Ref<Engine::Transform>(
        std::static_pointer_cast<Engine::Transform>(view->transform().shared_from_this()));
}

// The drop hint goes with the view's object, but the hint's hand hangs under the UI root, which
// outlives the level, and so needs its own Destroy. The alive checks cover objects that are
// already gone.
void LevelEntity::OnDispose() {
    BaseDisposable::OnDispose();
    DestroyLevelEffects();
    if (_channels->hintMove.IsAlive())
        Engine::Destroy(_channels->hintMove->gameObject());
    if (HasEnvironmentScene())
        Engine::SceneManager::UnloadSceneAsync(_ctx.levelInfo->environmentSceneName);
    if (_channels->view.IsAlive())
        Engine::Destroy(_channels->view->gameObject());
}

// Gives out the live map, not a snapshot: a caller that keeps the pointer sees later moves, but
// can't write through it.
std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> LevelEntity::unitsByTowerBlocks()
    const {
    return _channels->unitInfosByTowerBlocks;
}

std::shared_ptr<const GameData::IReadOnlyUnitsCurrentHealth> LevelEntity::unitsCurrentHealth()
    const {
    return _channels->unitsCurrentHealth;
}

std::shared_ptr<const GameData::TowerBlocksByTowers> LevelEntity::towerBlocksByTowers() const {
    return _channels->towerBlocksByTowers;
}

std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<const TowerInfo*>>
LevelEntity::currentEnemyTower() const {
    return _channels->currentEnemyTower;
}

std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<const UnitInfo*>>
LevelEntity::draggedUnit() const {
    return _channels->draggedUnit;
}

Engine::Ref<TowerViewBase> LevelEntity::playerTowerView() const {
    if (_channels->towers.empty())
        return {};
    return _channels->towers.front()->towerView();
}

// With three towers, index 1 gives position 2 and is valid, while index 2 gives 3 and is refused.
// The test for a negative index is needed as well: -1 wraps round to position 0, which is the
// player's tower.
Engine::Ref<TowerViewBase> LevelEntity::enemyTowerView(int index) const {
    const auto position = static_cast<size_t>(index) + 1;
    if (index < 0 || position >= _channels->towers.size())
        return {};
    return _channels->towers[position]->towerView();
}

std::shared_ptr<const rules::Level> LevelEntity::rulesLevel() const {
    return _channels->rulesLevel;
}

int LevelEntity::remainingEnemies() const {
    return _channels->pm ? _channels->pm->remainingEnemiesCount() : 0;
}

}  // namespace Game
