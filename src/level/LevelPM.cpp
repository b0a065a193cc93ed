#include "level/LevelPM.h"

#include <utility>

#include "engine/objects/Scheduler.h"
#include "framework/DebugLog.h"

namespace Game {

namespace {

// Delay between a fight and the removal of its loser (followed by the win and tower checks),
// in seconds of game time.
constexpr float kPostFightDelay = 0.2F;

void Log(std::string_view line) {
    Orbant::Framework::DebugLog::Log(line);
}

}  // namespace

LevelPM::LevelPM(Ctx ctx) : _ctx(std::move(ctx)) {
    if (_ctx.movesMade)
        _ctx.movesMade->SetValue(0);
    _ctx.onStart->Notify();
    for (const auto& tower : _ctx.levelInfo->enemyTowers) {
        remainingEnemies += static_cast<std::int32_t>(tower->towerBlocks.size());
    }
    AddUnsafe(_ctx.onInputBeginOnUnit->SubscribeWithSkip(
        [this](const GameData::UnitInfo* unitInfo) { OnInputBeginOnUnit(unitInfo); }));
    AddUnsafe(_ctx.onInputEndOnTowerBlock->SubscribeWithSkip(
        [this](const GameData::TowerBlockInfo* block) { OnInputEndOnTowerBlock(block); }));
    AddUnsafe(_ctx.onInputEnd->Subscribe([this] { OnInputEnd(); }));
    SetNextEnemyTower();
    if (_ctx.levelInfo->showPreview) {
        _ctx.onPreviewRequested->Notify();
    } else {
        _ctx.onStartCalled->Notify();
    }
    AddUnsafe(_ctx.onPreviewEnd->Subscribe([this] { OnPreviewEnd(); }));
}

void LevelPM::OnPreviewEnd() {
    _ctx.onStartCalled->Notify();
}

void LevelPM::OnInputBeginOnUnit(const GameData::UnitInfo* unitInfo) {
    if (_ctx.gameState->Value() != GameData::GameState::ACTION)
        return;
    if (unitInfo == nullptr || unitInfo->unitSide != GameData::UnitSide::PLAYER)
        return;
    ++pickUps;
    _ctx.draggedUnit->SetValue(unitInfo);
}

void LevelPM::OnInputEndOnTowerBlock(const GameData::TowerBlockInfo* towerBlockInfo) {
    Log("OnInputEndOnTowerBlock");
    if (const GameData::UnitInfo* dragged = _ctx.draggedUnit->Value()) {
        TryToReplaceUnit(dragged, towerBlockInfo);
    }
    _ctx.draggedUnit->SetValue(nullptr);
}

void LevelPM::OnInputEnd() {
    // Cleared one frame later, so that a block that reports the same release after this view
    // still finds the dragged unit; but only if nothing was picked up since, since a press in
    // that next frame comes first and its drag must not be wiped.
    const std::uint64_t released = pickUps;
    AddUnsafe(Engine::NextFrame([this, released] {
        if (pickUps == released)
            _ctx.draggedUnit->SetValue(nullptr);
    }));
}

void LevelPM::TryToReplaceUnit(const GameData::UnitInfo* unitInfo,
                               const GameData::TowerBlockInfo* newBlockInfo) {
    Log("TryingToReplaceUnit");
    const GameData::TowerBlockInfo* oldBlockInfo = GetTowerBlockInfoByUnit(unitInfo);
    if (newBlockInfo == oldBlockInfo) {
        Log("The previous and the old block are the same. Replacement didn't happen");
        return;
    }
    // A unit that stands in no block (already removed) has nothing to move.
    if (oldBlockInfo == nullptr)
        return;
    const GameData::UnitInfo* target = (*_ctx.unitsByTowerBlocks)[newBlockInfo];
    if (target == nullptr) {
        CountMove();
        MoveUnitToBlock(unitInfo, oldBlockInfo, newBlockInfo);
        Log("The unit has been replaced to empty block");
        return;
    }
    if (target->unitType != unitInfo->unitType) {
        Log("The units have different types. Replacement didn't happen");
        return;
    }
    if (target->unitSide == GameData::UnitSide::ENEMY) {
        Log("Fight Start");
        CountMove();
        HandleFight(unitInfo, target, oldBlockInfo, newBlockInfo);
        return;
    }
    CountMove();
    MergeUnits(unitInfo, target, oldBlockInfo);
    Log("The units has been merged");
}

void LevelPM::CountMove() const {
    if (_ctx.movesMade)
        _ctx.movesMade->SetValue(_ctx.movesMade->Value() + 1);
}

void LevelPM::MoveUnitToBlock(const GameData::UnitInfo* unitInfo,
                              const GameData::TowerBlockInfo* oldBlockInfo,
                              const GameData::TowerBlockInfo* newBlockInfo) {
    Log("MoveUnitToBlock");
    _ctx.unitsByTowerBlocks->Set(oldBlockInfo, nullptr);
    _ctx.onTowerBlockGotEmpty->Notify(oldBlockInfo);
    _ctx.unitsByTowerBlocks->Set(newBlockInfo, unitInfo);
}

void LevelPM::MergeUnits(const GameData::UnitInfo* unitInfoToRemove,
                         const GameData::UnitInfo* unitInfoToMerge,
                         const GameData::TowerBlockInfo* oldBlockInfo) {
    const int gained = (*_ctx.unitsCurrentHealth)[unitInfoToRemove];
    _ctx.onUnitMerged->Notify(unitInfoToMerge, gained);
    _ctx.unitsByTowerBlocks->Set(oldBlockInfo, nullptr);
    _ctx.onTowerBlockGotEmpty->Notify(oldBlockInfo);
    DisposeUnit(unitInfoToRemove);
}

void LevelPM::HandleFight(const GameData::UnitInfo* playerUnitInfo,
                          const GameData::UnitInfo* enemyUnitInfo,
                          const GameData::TowerBlockInfo* oldBlockInfo,
                          const GameData::TowerBlockInfo* newBlockInfo) {
    MoveUnitToBlock(playerUnitInfo, oldBlockInfo, newBlockInfo);
    const int a = (*_ctx.unitsCurrentHealth)[playerUnitInfo];
    const int b = (*_ctx.unitsCurrentHealth)[enemyUnitInfo];
    const bool playerWin = a >= b;
    if (playerWin) {
        _ctx.onFight->Notify(playerUnitInfo, enemyUnitInfo, b);
        --remainingEnemies;
    } else {
        _ctx.onFight->Notify(enemyUnitInfo, playerUnitInfo, 0);
        _ctx.onLoss->Notify();
    }
    const GameData::UnitInfo* loser = playerWin ? enemyUnitInfo : playerUnitInfo;
    AddUnsafe(Engine::Timer(kPostFightDelay, [this, loser, playerWin] {
        DisposeUnit(loser);
        // Several post-fight steps can find no enemy left; the level is won by the first.
        if (CheckForWin()) {
            if (!won) {
                won = true;
                _ctx.onWin->Notify();
            }
            return;
        }
        // After a loss the contested block records the defeated player unit, so the tower
        // would look clear although its winner still stands in it: only a won fight can clear
        // the current tower.
        if (playerWin && IsTowerContainingEnemies(_ctx.currentEnemyTower->Value()))
            SetNextEnemyTower();
    }));
}

void LevelPM::SetNextEnemyTower() {
    Log("Current Enemy Tower Set");
    const auto& towers = _ctx.levelInfo->enemyTowers;
    const GameData::TowerInfo* current = _ctx.currentEnemyTower->Value();
    if (current == nullptr) {
        if (!towers.empty())
            _ctx.currentEnemyTower->SetValue(towers.front().get());
        return;
    }
    for (size_t i = 0; i < towers.size(); ++i) {
        if (towers[i].get() != current)
            continue;
        // Past the last tower the current tower stays; a won fight that clears the last tower
        // has defeated every enemy, so the level is won instead.
        if (i + 1 < towers.size())
            _ctx.currentEnemyTower->SetValue(towers[i + 1].get());
        return;
    }
}

bool LevelPM::CheckForWin() const {
    return remainingEnemies <= 0;
}

bool LevelPM::IsTowerContainingEnemies(const GameData::TowerInfo* towerInfo) const {
    const auto found = _ctx.towerBlocksByTowers->find(towerInfo);
    if (found == _ctx.towerBlocksByTowers->end())
        return true;
    for (const GameData::TowerBlockInfo* block : found->second) {
        const GameData::UnitInfo* unit = nullptr;
        if (!_ctx.unitsByTowerBlocks->TryGetValue(block, unit))
            continue;
        if (unit != nullptr && unit->unitSide == GameData::UnitSide::ENEMY)
            return false;
    }
    return true;
}

const GameData::TowerBlockInfo* LevelPM::GetTowerBlockInfoByUnit(
    const GameData::UnitInfo* unitInfo) const {
    for (const auto& [block, unit] : *_ctx.unitsByTowerBlocks) {
        if (unit == unitInfo)
            return block;
    }
    return nullptr;
}

void LevelPM::DisposeUnit(const GameData::UnitInfo* unitInfo) const {
    const auto found = _ctx.unitEntitiesByUnityInfo->find(unitInfo);
    if (found != _ctx.unitEntitiesByUnityInfo->end() && found->second)
        found->second->Dispose();
}

}  // namespace Game
