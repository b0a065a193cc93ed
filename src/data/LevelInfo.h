#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "engine/core/Math.h"

namespace Engine {
class Template;
}

namespace GameData {

// One level's definition. The record objects are also the identities of the running level's
// towers, blocks and units: every map of a level is keyed by their addresses, so they are made
// once when content loads and never move or change.
struct LevelInfo {
    struct UnitInfo {
        UnitSide unitSide = UnitSide::PLAYER;
        UnitType unitType = UnitType::SOLDIER;
        std::int32_t startingHealth = 0;
    };

    struct TowerBlockInfo {
        // The unit standing in the block when the level starts; null for an empty block (only
        // floors gained during play are empty).
        std::unique_ptr<UnitInfo> initialUnitInfo;
    };

    struct TowerInfo {
        // Bottom first: element k is floor k + 1.
        std::vector<std::unique_ptr<TowerBlockInfo>> towerBlocks;
        UnitSide side = UnitSide::PLAYER;
    };

    struct CmCameraSettings {
        Engine::Vector3 position{0, 9, -132};
        float FieldOfView = 10;
    };

    std::unique_ptr<TowerInfo> playerTower;
    // In order of play, of placement to the right, of camera stops and of road-map cells.
    std::vector<std::unique_ptr<TowerInfo>> enemyTowers;
    std::unique_ptr<CmCameraSettings> gameplayCameraSettings = std::make_unique<CmCameraSettings>();
    bool showPreview = false;
    std::unique_ptr<CmCameraSettings> previewCameraSettings = std::make_unique<CmCameraSettings>();
    // The tutorial hint template (holding a TutorialView), or null.
    const Engine::Template* tutorial = nullptr;
    // A scenery scene under content/scenes/, loaded while the level lives; empty for none.
    std::string environmentSceneName;
    // The fewest moves of a winning line (the level solver's), against which the win screen
    // gives its stars; empty when the level file names none.
    std::optional<std::int32_t> par;

    // Where the level was loaded from, for messages and tools.
    std::string sourceFile;
};

using UnitInfo = LevelInfo::UnitInfo;
using TowerBlockInfo = LevelInfo::TowerBlockInfo;
using TowerInfo = LevelInfo::TowerInfo;
using CmCameraSettings = LevelInfo::CmCameraSettings;

}  // namespace GameData
