#pragma once

#include <cstdint>
#include <memory>

#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "level/UnitEntity.h"
#include "rules/Drop.h"
#include "rules/Level.h"

namespace Game {

// The rules of one level as the level plays them out: the start sequence, the four outcomes of
// a drop (refusal, move, merge, fight) with their notices in their order, the pause after a
// fight, the current enemy tower, and the win and the loss. What a drop does is decided by
// rules::Drop on the level's live position, which every drop is applied to.
class LevelPM final : public Orbant::Framework::BaseDisposable {
public:
    // The level's channels and maps, and the game-wide triggers, as the level entity hands
    // them over.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ObservableValue<const GameData::UnitInfo*>> draggedUnit;
        std::shared_ptr<GameData::UnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<Orbant::Reactive::ObservableValue<const GameData::TowerInfo*>>
            currentEnemyTower;
        std::shared_ptr<const UnitEntitiesByUnitInfo> unitEntitiesByUnityInfo;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*, int>>
            onUnitMerged;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::UnitInfo*,
                                                        const GameData::UnitInfo*, int>>
            onFight;
        std::shared_ptr<const GameData::IReadOnlyUnitsCurrentHealth> unitsCurrentHealth;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStartCalled;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onPreviewRequested;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onPreviewEnd;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStart;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onLoss;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onWin;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*>>
            onTowerBlockGotEmpty;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::UnitInfo*>>
            onInputBeginOnUnit;
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::TowerBlockInfo*>>
            onInputEndOnTowerBlock;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onInputEnd;
        const GameData::LevelInfo* levelInfo = nullptr;
        // The moves (moves, merges, fights; refused drops do not count) made in this level,
        // set to 0 when the rules start; may be left empty.
        std::shared_ptr<Orbant::Reactive::ObservableValue<int>> movesMade;
        // The level's live position, built from `levelInfo` before the rules start.
        std::shared_ptr<rules::Level> level;
        // Set to each applied drop before its emptied block is announced, for the towers.
        std::shared_ptr<rules::DropResult> lastDrop;
        // Told of every move, merge and fight once the rules have resolved it, with the block
        // the unit came from and the block it was dropped on; may be left empty.
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::TowerBlockInfo*,
                                                        const GameData::TowerBlockInfo*>>
            onMoveResolved;
    };

    // Runs the start sequence: start notice, first enemy tower, preview or play.
    explicit LevelPM(Ctx ctx);

    // Enemies still to defeat.
    [[nodiscard]] int remainingEnemiesCount() const { return _ctx.level->remainingEnemies(); }

private:
    void OnPreviewEnd();
    void OnInputBeginOnUnit(const GameData::UnitInfo* unitInfo);
    void OnInputEndOnTowerBlock(const GameData::TowerBlockInfo* towerBlockInfo);
    void OnInputEnd();
    void TryToReplaceUnit(const GameData::UnitInfo* unitInfo,
                          const GameData::TowerBlockInfo* newBlockInfo);
    void HandleFight(const GameData::UnitInfo* playerUnitInfo,
                     const GameData::UnitInfo* enemyUnitInfo,
                     const GameData::TowerBlockInfo* oldBlockInfo,
                     const GameData::TowerBlockInfo* newBlockInfo, const rules::DropResult& fight);
    void SetNextEnemyTower();
    void MoveUnitToBlock(const GameData::UnitInfo* unitInfo,
                         const GameData::TowerBlockInfo* oldBlockInfo,
                         const GameData::TowerBlockInfo* newBlockInfo);
    void MergeUnits(const GameData::UnitInfo* unitInfoToRemove,
                    const GameData::UnitInfo* unitInfoToMerge,
                    const GameData::TowerBlockInfo* oldBlockInfo, const rules::DropResult& merge);
    [[nodiscard]] bool CheckForWin() const;
    // The enemy tower the position has the attack on.
    [[nodiscard]] const GameData::TowerInfo* CurrentEnemyTowerOfTheRules() const;
    [[nodiscard]] const GameData::TowerBlockInfo* GetTowerBlockInfoByUnit(
        const GameData::UnitInfo* unitInfo) const;
    void DisposeUnit(const GameData::UnitInfo* unitInfo) const;

    Ctx _ctx;
    // Presses that started a drag, so that the clear after a release can tell whether a new
    // drag has begun since.
    std::uint64_t pickUps = 0;
    // Set when onWin has been notified: a level is won once.
    bool won = false;

    void CountMove() const;
    void ReportMove(const GameData::TowerBlockInfo* from, const GameData::TowerBlockInfo* to) const;
};

}  // namespace Game
