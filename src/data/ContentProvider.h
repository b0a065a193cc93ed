#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/LevelInfo.h"

namespace Engine {
class Template;
}

namespace GameData {

struct GameSettings {
    // Horizontal spacing of towers, in world units.
    float towersGap = 6;
};

// The band of the logical screen (pixels from the top) where blocks take drags: above it sit
// the road map and the skip-level bar, below it the banner.
struct PlayArea {
    float top = 200;
    float bottom = 900;
};

class TowerSettings {
public:
    [[nodiscard]] float FloorsGap() const { return floorsGap; }
    [[nodiscard]] float FirstFloorHeight() const { return firstFloorHeight; }

    float floorsGap = 0;
    float firstFloorHeight = 0;
};

struct AdsSettings {
    std::int32_t interstitialFirstLevelIndex = 2;
    float interstitialAdCooldown = 40;
    std::string appLovinSdkKey;
    std::string appLovinBannerUnitID;
    std::string appLovinInterstitialUnitID;
    std::string appLovinRewardedUnitID;
    std::string ironSourceAppKey;
};

// How the hint button is paid for.
struct HintSettings {
    // A rewarded advertisement watched to its reward before each hint is shown; off, hints are
    // free.
    bool rewardedAd = false;
};

class SettingsContent {
public:
    [[nodiscard]] const GameData::GameSettings& GameSettings() const { return gameSettings; }
    [[nodiscard]] const GameData::TowerSettings& TowerSettings() const { return towerSettings; }
    [[nodiscard]] const GameData::AdsSettings& AdsSettings() const { return adsSettings; }
    [[nodiscard]] const GameData::PlayArea& PlayArea() const { return playArea; }
    [[nodiscard]] const GameData::HintSettings& Hints() const { return hints; }

    GameData::GameSettings gameSettings;
    GameData::TowerSettings towerSettings;
    GameData::AdsSettings adsSettings;
    GameData::PlayArea playArea;
    GameData::HintSettings hints;
};

// Templates are owned by the engine's template library; these are plain references.
class TowerContent {
public:
    [[nodiscard]] const Engine::Template* TowerViewPlayer() const { return towerViewPlayer; }
    [[nodiscard]] const Engine::Template* TowerViewEnemy() const { return towerViewEnemy; }
    [[nodiscard]] const Engine::Template* TowerBase() const { return towerBase; }
    [[nodiscard]] const Engine::Template* PlayerTowerTop() const { return playerTowerTop; }
    [[nodiscard]] const Engine::Template* EnemyTowerTop() const { return enemyTowerTop; }
    [[nodiscard]] const std::vector<const Engine::Template*>& TowerBlockPrefabs() const {
        return towerBlockPrefabs;
    }

    const Engine::Template* towerViewPlayer = nullptr;
    const Engine::Template* towerViewEnemy = nullptr;
    const Engine::Template* towerBase = nullptr;
    std::vector<const Engine::Template*> towerBlockPrefabs;
    const Engine::Template* playerTowerTop = nullptr;
    const Engine::Template* enemyTowerTop = nullptr;
};

class UnitsContent {
public:
    [[nodiscard]] const Engine::Template* PlayerSoldier() const { return playerSoldier; }
    [[nodiscard]] const Engine::Template* PlayerGiant() const { return playerGiant; }
    [[nodiscard]] const Engine::Template* EnemySoldier() const { return enemySoldier; }
    [[nodiscard]] const Engine::Template* EnemyGiant() const { return enemyGiant; }

    const Engine::Template* playerSoldier = nullptr;
    const Engine::Template* playerGiant = nullptr;
    const Engine::Template* enemySoldier = nullptr;
    const Engine::Template* enemyGiant = nullptr;
};

struct UiContent {
    const Engine::Template* GameOverScreen = nullptr;
    const Engine::Template* LevelInfoScreen = nullptr;
    const Engine::Template* StartScreen = nullptr;
    const Engine::Template* WinScreen = nullptr;
    const Engine::Template* RoadMapUIView = nullptr;
    const Engine::Template* RoadMapUICellView = nullptr;
    // The level list with its `levels` button; null when the content has none.
    const Engine::Template* LevelListScreen = nullptr;
};

// Everything the game loads rather than computes: the levels in play order, the templates and
// the settings. Loaded and checked once at start-up; nothing changes it afterwards.
class ContentProvider {
public:
    [[nodiscard]] const std::vector<std::unique_ptr<LevelInfo>>& Levels() const { return levels; }
    [[nodiscard]] const TowerContent& Tower() const { return tower; }
    [[nodiscard]] const UnitsContent& Units() const { return units; }
    [[nodiscard]] const UiContent& UI() const { return uiContent; }
    [[nodiscard]] const Engine::Template* CameraView() const { return cameraView; }
    // The mark on the floor under a held unit; null when the content has none.
    [[nodiscard]] const Engine::Template* DropHint() const { return dropHint; }
    // The hand that shows a hint's move; null when the content has none.
    [[nodiscard]] const Engine::Template* HintMove() const { return hintMove; }
    [[nodiscard]] const SettingsContent& Settings() const { return settings; }

    std::vector<std::unique_ptr<LevelInfo>> levels;
    TowerContent tower;
    UnitsContent units;
    SettingsContent settings;
    UiContent uiContent;
    const Engine::Template* cameraView = nullptr;
    const Engine::Template* dropHint = nullptr;
    const Engine::Template* hintMove = nullptr;
    // NotKept while one level is played on its own (a level file, a shared link): nothing the
    // player has saved is read or written over by it.
    ProgressKeeping progress = ProgressKeeping::Kept;
    // The day (YYYY-MM-DD) whose daily level is played on its own; empty otherwise. Its win is
    // kept under DailyResults.
    std::string dailyDate;
};

}  // namespace GameData
