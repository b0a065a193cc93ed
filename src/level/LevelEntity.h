#pragma once

#include <memory>
#include <optional>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "data/LevelMaps.h"
#include "data/WinningLine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "ui/PlayHelpChannels.h"

namespace rules {
class Level;
}

namespace Game {

class TowerViewBase;
class UnitEntity;

// One running level, built completely in the constructor from its definition: the level's
// channels and maps, the rules, the pointer-release view, units, towers, the optional
// tutorial hint, the camera and the road map. Disposing it tears the level down.
class LevelEntity final : public Orbant::Framework::BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ObservableValue<GameData::GameState>> gameState;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStart;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onWin;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onLoss;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStartCalled;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onPreviewRequested;
        const GameData::LevelInfo* levelInfo = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
        const GameData::ContentProvider* contentProvider = nullptr;
        // The moves made in this level, counted by the rules; may be left empty.
        std::shared_ptr<Orbant::Reactive::ObservableValue<int>> movesMade;
        // The top band's play help: the level says whether a unit is held and whether the
        // level can still be won, and hears the hint button. May be left empty.
        std::shared_ptr<UI::PlayHelpChannels> playHelp;
        // Notified when a hint is shown and when the level is found stuck; may be left empty.
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onHintShown;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onLevelStuck;
        // Searches for the play help's answers; without one there are no hints and no stuck
        // check.
        LineFinder* lineFinder = nullptr;
        // Whether the level comes on with its entrance (it follows another level) or is
        // simply there (the first level of a run, a preview).
        enum class Entrance { AtRest, SlideIn };
        Entrance entrance = Entrance::AtRest;
    };

    // Builds the whole level at once, in the fixed order the camera and road map rely on.
    explicit LevelEntity(Ctx ctx);
    ~LevelEntity() override;
    LevelEntity(const LevelEntity&) = delete;
    LevelEntity& operator=(const LevelEntity&) = delete;
    LevelEntity(LevelEntity&&) = delete;
    LevelEntity& operator=(LevelEntity&&) = delete;

    // The definition this level was built from.
    [[nodiscard]] const GameData::LevelInfo* levelInfo() const { return _ctx.levelInfo; }

    // Read-only looks into the running level, for tests.
    // The unit standing in each block (null for an empty block).
    [[nodiscard]] std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> unitsByTowerBlocks()
        const;
    // The current health of every unit built with the level.
    [[nodiscard]] std::shared_ptr<const GameData::IReadOnlyUnitsCurrentHealth> unitsCurrentHealth()
        const;
    // The blocks of each tower, gained floors included.
    [[nodiscard]] std::shared_ptr<const GameData::TowerBlocksByTowers> towerBlocksByTowers() const;
    // The enemy tower now being attacked.
    [[nodiscard]] std::shared_ptr<
        const Orbant::Reactive::IReadOnlyObservableValue<const GameData::TowerInfo*>>
    currentEnemyTower() const;
    // The unit being dragged, null for none.
    [[nodiscard]] std::shared_ptr<
        const Orbant::Reactive::IReadOnlyObservableValue<const GameData::UnitInfo*>>
    draggedUnit() const;
    // The view of the player's tower, or of enemy tower `index` (0 first); empty when absent.
    [[nodiscard]] Engine::Ref<TowerViewBase> playerTowerView() const;
    [[nodiscard]] Engine::Ref<TowerViewBase> enemyTowerView(int index) const;
    // Enemies still to defeat.
    [[nodiscard]] int remainingEnemies() const;
    // The level's position as the rules hold it, kept up to date with every drop.
    [[nodiscard]] std::shared_ptr<const rules::Level> rulesLevel() const;

protected:
    void OnDispose() override;

private:
    struct Channels;

    void CreatePM();
    void CreateView();
    // The mark on the floor under a held unit, when the content has one.
    void CreateDropHint(Engine::Transform& levelView);
    void BuildLevel();
    // Brings the towers of a level that follows another on (LevelEntrance).
    void PlayEntrance();
    void LoadEnvironmentScene();
    void CreateTower(const GameData::TowerInfo& towerInfo, GameData::UnitSide unitSide);
    void CreateUnit(const GameData::TowerBlockInfo& initialTowerBlock);
    void CreateTutorialEntity();
    void CreateCameraEntity();
    void CreateRoadMapUIEntity();
    void CreatePlayHelp();
    // Shows a hint's move with the hand (or takes the shown one away).
    void ShowHintMove(const std::optional<LineMove>& move);
    [[nodiscard]] Engine::Ref<Engine::Transform> BlockTransform(const BlockRef& block) const;
    [[nodiscard]] bool HasEnvironmentScene() const;

    Ctx _ctx;
    std::unique_ptr<Channels> _channels;
};

}  // namespace Game
