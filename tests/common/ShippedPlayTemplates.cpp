/*
 * Fills content records in code with the addresses of templates loaded by name. The play-wide
 * function runs the tower one on the tower part of its record, then adds units, road map, camera,
 * drop hint and spacing. The records are usable only while the loaded templates live.
 */
#include "common/ShippedPlayTemplates.h"

#include <string>

namespace TestContent {

namespace {

// Turns a bare name into a path for the library: "drop_hint" becomes "templates/drop_hint.json".
const Engine::Template* Load(Engine::TemplateLibrary& templates, const std::string& name) {
    return &templates.Load("templates/" + name + ".json");
}

}  // namespace

void LoadShippedTowerTemplates(Engine::TemplateLibrary& templates, GameData::TowerContent& tower) {
    tower.towerViewPlayer = Load(templates, "tower_view_player");
    tower.towerViewEnemy = Load(templates, "tower_view_enemy");
    tower.towerBase = Load(templates, "tower_base");
    tower.towerBlockPrefabs = {Load(templates, "block_grey"), Load(templates, "block_sandstone"),
                               Load(templates, "block_mossy")};
    tower.playerTowerTop = Load(templates, "tower_top_player");
    tower.enemyTowerTop = Load(templates, "tower_top_enemy");
}

void LoadShippedPlayTemplates(Engine::TemplateLibrary& templates,
                              GameData::ContentProvider& content) {
    LoadShippedTowerTemplates(templates, content.tower);
    content.units.playerSoldier = Load(templates, "unit_player_soldier");
    content.units.playerGiant = Load(templates, "unit_player_giant");
    content.units.enemySoldier = Load(templates, "unit_enemy_soldier");
    content.units.enemyGiant = Load(templates, "unit_enemy_giant");
    // Of the UI content just the two road map views are set; its other slots keep what they held.
    content.uiContent.RoadMapUIView = Load(templates, "ui_road_map");
    content.uiContent.RoadMapUICellView = Load(templates, "ui_road_map_cell");
    content.cameraView = Load(templates, "camera_view");
    content.dropHint = Load(templates, "drop_hint");
    content.settings.gameSettings.towersGap = 6;
    content.settings.towerSettings.floorsGap = 2.2f;
    content.settings.towerSettings.firstFloorHeight = 1.1f;
}

}  // namespace TestContent
