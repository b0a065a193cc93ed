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
    // A unit that stands in no block (already removed) has nothing to move, and a block that
    // no longer stands (a destroyed floor) takes none.
    const auto from = _ctx.level->RefOf(oldBlockInfo);
    const auto to = _ctx.level->RefOf(newBlockInfo);
    if (!from || !to)
        return;
    const rules::DropResult drop = rules::Drop::Apply(*_ctx.level, *from, *to);
    switch (drop.outcome) {
        case rules::Outcome::Nothing:
            if (drop.reason == rules::Refusal::DifferentTypes)
                Log("The units have different types. Replacement didn't happen");
            return;
        case rules::Outcome::Move:
            CountMove();
            *_ctx.lastDrop = drop;
            MoveUnitToBlock(unitInfo, oldBlockInfo, newBlockInfo);
            Log("The unit has been replaced to empty block");
            ReportMove(oldBlockInfo, newBlockInfo);
            return;
        case rules::Outcome::FightWon:
        case rules::Outcome::FightLost: {
            Log("Fight Start");
            CountMove();
            *_ctx.lastDrop = drop;
            const GameData::UnitInfo* enemy =
                drop.outcome == rules::Outcome::FightWon ? drop.loser : drop.winner;
            HandleFight(unitInfo, enemy, oldBlockInfo, newBlockInfo, drop);
            ReportMove(oldBlockInfo, newBlockInfo);
            return;
        }
        case rules::Outcome::Merge:
            CountMove();
            *_ctx.lastDrop = drop;
            MergeUnits(unitInfo, drop.winner, oldBlockInfo, drop);
            Log("The units has been merged");
            ReportMove(oldBlockInfo, newBlockInfo);
            return;
    }
}

void LevelPM::ReportMove(const GameData::TowerBlockInfo* from,
                         const GameData::TowerBlockInfo* to) const {
    if (_ctx.onMoveResolved)
        _ctx.onMoveResolved->Notify(from, to);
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
                         const GameData::TowerBlockInfo* oldBlockInfo,
                         const rules::DropResult& merge) {
    _ctx.onUnitMerged->Notify(unitInfoToMerge, merge.healthGained);
    _ctx.unitsByTowerBlocks->Set(oldBlockInfo, nullptr);
    _ctx.onTowerBlockGotEmpty->Notify(oldBlockInfo);
    DisposeUnit(unitInfoToRemove);
}

void LevelPM::HandleFight(const GameData::UnitInfo* playerUnitInfo,
                          const GameData::UnitInfo* enemyUnitInfo,
                          const GameData::TowerBlockInfo* oldBlockInfo,
                          const GameData::TowerBlockInfo* newBlockInfo,
                          const rules::DropResult& fight) {
    MoveUnitToBlock(playerUnitInfo, oldBlockInfo, newBlockInfo);
    const bool playerWin = fight.outcome == rules::Outcome::FightWon;
    if (playerWin) {
        _ctx.onFight->Notify(playerUnitInfo, enemyUnitInfo, fight.healthGained);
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
        // The position has moved the attack on already when the fight cleared the tower; the
        // camera and road map follow one tower per fight, after its pause. Only a won fight
        // can clear the current tower.
        if (playerWin && _ctx.currentEnemyTower->Value() != CurrentEnemyTowerOfTheRules())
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
    return _ctx.level->remainingEnemies() <= 0;
}

const GameData::TowerInfo* LevelPM::CurrentEnemyTowerOfTheRules() const {
    return _ctx.level->enemyTower(_ctx.level->currentEnemyTower()).info;
}

const GameData::TowerBlockInfo* LevelPM::GetTowerBlockInfoByUnit(
    const GameData::UnitInfo* unitInfo) const {
    const auto block = _ctx.level->BlockOf(unitInfo);
    if (!block)
        return nullptr;
    return _ctx.level->Find(*block)->block;
}

void LevelPM::DisposeUnit(const GameData::UnitInfo* unitInfo) const {
    const auto found = _ctx.unitEntitiesByUnityInfo->find(unitInfo);
    if (found != _ctx.unitEntitiesByUnityInfo->end() && found->second)
        found->second->Dispose();
}

}  // namespace Game
