/*
 * Turns content.json and the files it names into a ContentProvider, checking each part on the way
 * and throwing a ContentError that gives the file and JSON path. LoadContent starts a read-ahead
 * of the named files, then walks levels, templates, settings and the start scene in turn. A level
 * takes one of two routes: LinkPlainLevel finishes one that was read as plain text, and
 * ReadLevelJson walks the JSON tree of the others. The remaining loaders reuse these readers for
 * one level or for the settings alone. A SceneryChecked set made for each load is passed down the
 * level readers.
 */
#include "data/ContentLoader.h"

#include <any>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/JsonReader.h"
#include "data/PlainLevelReader.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFile.h"
#include "engine/content/MessageText.h"
#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/objects/Scene.h"

namespace GameData {

namespace {

constexpr const char* kContentFile = "content.json";
// A fixed name, not a member of content.json; it serves both the read-ahead list and the closing
// check in LoadContent.
constexpr const char* kStartScene = "start";

// The scenery scenes a load has checked, by name.
using SceneryChecked = std::set<std::string, std::less<>>;

// Names and paths from content files can hold anything; a message stays one line.
std::string Quoted(std::string_view text) {
    return Engine::QuoteForMessage(text);
}

// Refuses a content file that could not be read. `asker` is the place that named it, so that a
// missing file, or one outside the folder, is reported where the name is written.
[[noreturn]] void RefuseUnread(const Engine::TemplateLibrary& templates,
                               const Engine::ContentFileText& read, const std::string& relativePath,
                               const JsonNode* asker) {
    // Missing throws inside the switch with or without an asker. Outside without an asker, and
    // Unusable, leave it for the throw at the end, which reports read.why against the file itself.
    switch (read.problem) {
        case Engine::ContentFileText::Problem::None:
            break;
        case Engine::ContentFileText::Problem::Missing:
            if (asker)
                asker->Fail("file not found " + Quoted(relativePath));
            // With no asker there is no place in the content to point at, so the message names the
            // folder that was searched instead.
            throw Engine::ContentError(relativePath, "$",
                                       "file not found in " + templates.contentDir().string());
        case Engine::ContentFileText::Problem::Outside:
            if (asker)
                asker->Fail("file " + Quoted(relativePath) + " " + read.why);
            break;
        case Engine::ContentFileText::Problem::Unusable:
            break;
    }
    throw Engine::ContentError(relativePath, "$", read.why);
}

// Without an asker the program or its user named the file, not content.
Engine::NamedBy NamedByAsker(const JsonNode* asker) {
    return asker ? Engine::NamedBy::Content : Engine::NamedBy::User;
}

// Reads a content file named relative to the content folder, and parses it.
nlohmann::json ReadContentFile(Engine::TemplateLibrary& templates, const std::string& relativePath,
                               const JsonNode* asker) {
    Engine::ParsedContentFile file = templates.ReadParsed(relativePath, NamedByAsker(asker));
    if (file.read.problem != Engine::ContentFileText::Problem::None)
        RefuseUnread(templates, file.read, relativePath, asker);
    // Reached only when the read had no problem, since RefuseUnread does not return.
    return file.TakeJson();
}

// Loads the template a member names and checks that its root carries the component the slot
// needs (one of `accepted`; none for plain scene-object templates).
const Engine::Template* LoadTemplate(Engine::TemplateLibrary& templates, const JsonNode& node,
                                     std::initializer_list<std::string_view> accepted) {
    const std::string path = node.AsString();
    if (path.empty())
        node.Fail("must name a template file");
    const Engine::Template& loaded = templates.Load(path, node.Where());
    // An empty list asks for no component at all. The message at the end relies on this early
    // return, because it reads the first accepted type.
    if (accepted.size() == 0)
        return &loaded;
    for (const auto& type : loaded.rootComponentTypes()) {
        for (auto wanted : accepted) {
            if (type == wanted)
                return &loaded;
        }
    }
    // The template passes if its root carries any one of the accepted types, but the message names
    // only the first, so callers put the most telling type first.
    node.Fail("template " + Quoted(path) + " has no " + std::string(*accepted.begin()));
}

template <class E>
E ReadEnum(const JsonNode& node, std::string_view enumName,
           std::optional<E> (*parse)(std::string_view)) {
    // The code after each check relies on Fail not returning: here get needs a string and the
    // final dereference needs a parsed value.
    if (!node.value().is_string())
        node.Fail("must be a " + std::string(enumName) + " name");
    const auto name = node.value().get<std::string>();
    const auto parsed = parse(name);
    if (!parsed)
        node.Fail("unknown " + std::string(enumName) + " " + Quoted(name));
    return *parsed;
}

// Returns a record in every case. Without a node it holds the defaults, so callers can store the
// result without testing it.
std::unique_ptr<CmCameraSettings> ReadCameraSettings(const std::optional<JsonNode>& node) {
    auto settings = std::make_unique<CmCameraSettings>();
    if (!node)
        return settings;
    node->ExpectObject({"position", "FieldOfView"});
    settings->position = node->Vector3("position", settings->position);
    settings->FieldOfView = node->Float("FieldOfView", settings->FieldOfView);
    // Checked after the fallback has been applied, so the value tested is the one the camera will
    // get.
    if (!Engine::IsFieldOfView(settings->FieldOfView))
        node->Member("FieldOfView").Fail("must be degrees above 0 and below 180");
    return settings;
}

// Reads a unit and checks that it belongs to the side of the tower it stands in.
std::unique_ptr<UnitInfo> ReadUnit(const JsonNode& node, UnitSide towerSide) {
    node.ExpectObject({"unitSide", "unitType", "startingHealth"});
    auto unit = std::make_unique<UnitInfo>();
    if (auto side = node.OptionalMember("unitSide")) {
        unit->unitSide = ReadEnum<UnitSide>(*side, "UnitSide", &ParseUnitSide);
    }
    if (auto type = node.OptionalMember("unitType")) {
        unit->unitType = ReadEnum<UnitType>(*type, "UnitType", &ParseUnitType);
    }
    unit->startingHealth = node.Int("startingHealth", unit->startingHealth);
    // Compared after the defaults are in place, so a unit that leaves out unitSide is held to the
    // default side of its record.
    if (unit->unitSide != towerSide) {
        // The error points at unitSide when the file writes it, and at the unit itself when the
        // side came from the default.
        const std::string where = node.Has("unitSide") ? ".unitSide" : "";
        JsonNode(node.value(), node.file(), node.path() + where)
            .Fail("must be " + ToString(towerSide) + ", the side of its tower");
    }
    return unit;
}

std::unique_ptr<TowerInfo> ReadTower(const JsonNode& node, UnitSide expectedSide) {
    node.ExpectObject({"towerBlocks", "side"});
    auto tower = std::make_unique<TowerInfo>();
    if (auto side = node.OptionalMember("side")) {
        tower->side = ReadEnum<UnitSide>(*side, "UnitSide", &ParseUnitSide);
    }
    // A tower that leaves out its side keeps the record's default, which must then match the place
    // the tower was read from.
    if (tower->side != expectedSide) {
        const std::string where = node.Has("side") ? ".side" : "";
        JsonNode(node.value(), node.file(), node.path() + where)
            .Fail(expectedSide == UnitSide::PLAYER ? "the player tower must be PLAYER"
                                                   : "an enemy tower must be ENEMY");
    }
    // Tested apart from the size so that a missing list gets the same message as an empty one.
    if (!node.Has("towerBlocks"))
        node.Fail("must hold at least one block");
    const JsonNode blocks = node.Member("towerBlocks");
    blocks.ExpectArray();
    if (blocks.Size() == 0)
        blocks.Fail("must hold at least one block");
    // Refused before the loop, so that an oversized tower is turned away before any of its blocks
    // is built.
    if (blocks.Size() > kMaxFloorsPerTower)
        blocks.Fail("holds " + std::to_string(blocks.Size()) + " blocks; a tower holds at most " +
                    std::to_string(kMaxFloorsPerTower));
    for (size_t i = 0; i < blocks.Size(); ++i) {
        const JsonNode blockNode = blocks.Element(i);
        blockNode.ExpectObject({"initialUnitInfo"});
        auto block = std::make_unique<TowerBlockInfo>();
        const auto unitNode = blockNode.OptionalMember("initialUnitInfo");
        // A missing unit and an explicit null are refused alike. The path is put together by hand
        // because a missing member has no node of its own to report.
        if (!unitNode || unitNode->value().is_null()) {
            JsonNode(blockNode.value(), blockNode.file(), blockNode.path() + ".initialUnitInfo")
                .Fail("every block of a level must hold a unit");
        }
        // The tower's side equals expectedSide by now, so every unit is held to the side the
        // caller asked for.
        block->initialUnitInfo = ReadUnit(*unitNode, tower->side);
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

// The floors of all towers together bound what building the level costs: counted from the
// block lists before any block is read, so that a level far past the limit costs nothing.
void CheckFloorsInAll(const JsonNode& root) {
    std::size_t floors = 0;
    // A value of the wrong shape adds nothing and raises no error here; it is left to the readers
    // that run afterwards.
    auto count = [&floors](const nlohmann::json& tower) {
        if (!tower.is_object())
            return;
        const auto blocks = tower.find("towerBlocks");
        if (blocks != tower.end() && blocks->is_array())
            floors += blocks->size();
    };
    const nlohmann::json& level = root.value();
    if (!level.is_object())
        return;
    if (const auto player = level.find("playerTower"); player != level.end())
        count(*player);
    if (const auto enemies = level.find("enemyTowers");
        enemies != level.end() && enemies->is_array()) {
        for (const auto& tower : *enemies)
            count(tower);
    }
    // A total equal to the limit is accepted. The error points at the level as a whole, since no
    // single tower is to blame for the sum.
    if (floors > kMaxFloorsPerLevel)
        root.Fail("the towers hold " + std::to_string(floors) +
                  " floors in all; a level holds at most " + std::to_string(kMaxFloorsPerLevel));
}

// Checks the scenery scene a level names (none when `name` is empty) at `node`, once a load:
// most levels share one of a few.
void CheckScenery(Engine::TemplateLibrary& templates, const JsonNode& node, const std::string& name,
                  SceneryChecked& sceneryChecked) {
    if (name.empty() || sceneryChecked.count(name) != 0)
        return;
    const std::string sceneFile = "scenes/" + name + ".json";
    // OutsideContentFolder answers with a reason, and an empty one means the file lies inside. It
    // is asked before Exists, so a name such as "../../x" is refused before any lookup.
    if (auto outside = Engine::OutsideContentFolder(templates.contentFolder(), sceneFile);
        !outside.empty()) {
        node.Fail("scene " + Quoted(name) + " " + outside);
    }
    if (!Engine::SceneManager::Exists(templates, name))
        node.Fail("scene " + Quoted(name) + " not found (scenes/" + name + ".json)");
    Engine::SceneManager::Check(templates, name);
    // Reached only when Check returns, so a scene for which it throws is not recorded as checked.
    sceneryChecked.insert(name);
}

// Builds a level from its JSON tree. The order of the steps decides which problem is reported
// first when a level has several: the floor total, the player tower, the enemy towers, the
// cameras, the tutorial, the scenery, the health total and then par.
std::unique_ptr<LevelInfo> ReadLevelJson(Engine::TemplateLibrary& templates,
                                         const nlohmann::json& json,
                                         const std::string& relativePath,
                                         SceneryChecked& sceneryChecked) {
    const JsonNode root(json, relativePath, "$");
    // The list holds the optional members too, such as tutorial and par, so a new member of a
    // level belongs here as well as in the code that reads it.
    root.ExpectObject({"playerTower", "enemyTowers", "gameplayCameraSettings", "showPreview",
                       "previewCameraSettings", "tutorial", "environmentSceneName", "par"});

    CheckFloorsInAll(root);
    auto level = std::make_unique<LevelInfo>();
    level->sourceFile = relativePath;
    level->playerTower = ReadTower(root.Member("playerTower"), UnitSide::PLAYER);

    if (!root.Has("enemyTowers"))
        root.Fail("missing member \"enemyTowers\"");
    const JsonNode enemies = root.Member("enemyTowers");
    enemies.ExpectArray();
    if (enemies.Size() == 0)
        enemies.Fail("must hold at least one tower");
    // The number of towers is limited before any enemy tower is read, as ReadTower does for
    // blocks.
    if (enemies.Size() > kMaxEnemyTowers)
        enemies.Fail("holds " + std::to_string(enemies.Size()) + " towers; a level holds at most " +
                     std::to_string(kMaxEnemyTowers));
    for (size_t i = 0; i < enemies.Size(); ++i) {
        // The file's order is kept, and it matters: a tower's position in this list is the index
        // CameraView multiplies by towersGap to find where to slide.
        level->enemyTowers.push_back(ReadTower(enemies.Element(i), UnitSide::ENEMY));
    }

    level->gameplayCameraSettings =
        ReadCameraSettings(root.OptionalMember("gameplayCameraSettings"));
    level->showPreview = root.Bool("showPreview", false);
    level->previewCameraSettings = ReadCameraSettings(root.OptionalMember("previewCameraSettings"));

    // Null and a missing member mean the same here: the level has no tutorial, and the field keeps
    // its default.
    if (auto tutorial = root.OptionalMember("tutorial"); tutorial && !tutorial->value().is_null()) {
        // Tested before LoadTemplate so that the message can say that null is allowed too.
        if (!tutorial->value().is_string())
            tutorial->Fail("must name a template file or be null");
        level->tutorial = LoadTemplate(templates, *tutorial, {"TutorialView"});
    }

    if (auto scene = root.OptionalMember("environmentSceneName")) {
        level->environmentSceneName = scene->AsString();
        // The scene's own node goes along, so that a refusal points at environmentSceneName and
        // not at the level as a whole.
        CheckScenery(templates, *scene, level->environmentSceneName, sceneryChecked);
    }
    // Health only ever moves between units (merges and won fights add one unit's health to
    // another), so no sum can pass the total of all units: bounding it keeps every sum in
    // 32 bits, where the game and the solver agree.
    std::int64_t totalHealth = 0;
    // Magnitudes are added, so units with 30 and -20 count as 50. Each value is widened to 64 bits
    // before abs, because the magnitude of the smallest int does not fit an int, and the sum needs
    // the room as well.
    auto addHealth = [&totalHealth](const TowerInfo& tower) {
        for (const auto& block : tower.towerBlocks) {
            if (block->initialUnitInfo)
                totalHealth +=
                    std::abs(static_cast<std::int64_t>(block->initialUnitInfo->startingHealth));
        }
    };
    addHealth(*level->playerTower);
    for (const auto& tower : level->enemyTowers)
        addHealth(*tower);
    if (totalHealth > kMaxTotalHealth)
        root.Fail("the units' health adds up to " + std::to_string(totalHealth) + ", more than " +
                  std::to_string(kMaxTotalHealth));
    // A missing or null par leaves the field unset, which stays distinct from a written 0; that is
    // refused below.
    if (auto par = root.OptionalMember("par"); par && !par->value().is_null()) {
        level->par = par->AsInt();
        if (*level->par < 1)
            par->Fail("must be a whole number of moves, at least 1");
    }
    return level;
}

// Finishes a level read from plain text: its tutorial and scenery, named by the file at the
// paths the full reader names them by.
std::unique_ptr<LevelInfo> LinkPlainLevel(Engine::TemplateLibrary& templates, PlainLevel plain,
                                          const std::string& relativePath,
                                          SceneryChecked& sceneryChecked) {
    // The level is moved out of the plain record, which is still needed below for the tutorial's
    // name.
    std::unique_ptr<LevelInfo> level = std::move(plain.level);
    level->sourceFile = relativePath;
    if (plain.tutorial) {
        // LoadTemplate takes a node, so the name is wrapped in a JSON value of its own, which
        // outlives the call.
        const nlohmann::json name = *plain.tutorial;
        level->tutorial =
            LoadTemplate(templates, JsonNode(name, relativePath, "$.tutorial"), {"TutorialView"});
    }
    // An empty name means the level has no scenery, so there is nothing to check.
    if (!level->environmentSceneName.empty()) {
        const nlohmann::json name = level->environmentSceneName;
        CheckScenery(templates, JsonNode(name, relativePath, "$.environmentSceneName"),
                     level->environmentSceneName, sceneryChecked);
    }
    return level;
}

// The files a level read as plain text names, which its load reads next: its tutorial and its
// scenery.
std::vector<std::string> FilesAPlainLevelNames(const PlainLevel& plain) {
    // Lists the tutorial before the scenery, the order in which LinkPlainLevel asks for them.
    std::vector<std::string> files;
    if (plain.tutorial)
        files.push_back(*plain.tutorial);
    if (!plain.level->environmentSceneName.empty())
        files.push_back(Engine::TemplateLibrary::SceneFile(plain.level->environmentSceneName));
    return files;
}

// Reads a level file's text as plain text when it is, leaving it to the JSON tree when not
// (which takes every other level and gives every refusal its message).
Engine::TextReading ReadLevelAsText(const std::string& /*path*/, const std::string& text) {
    auto plain = ReadPlainLevel(text);
    // An empty reading makes ReadLevel fall through to ReadLevelJson.
    if (!plain)
        return {};
    // Collected before the next statement moves the level out of `plain`.
    std::vector<std::string> names = FilesAPlainLevelNames(*plain);
    // std::any holds only copyable values, and PlainLevel owns its level through a unique_ptr, so
    // the reading travels as a shared_ptr.
    return {std::make_shared<PlainLevel>(std::move(*plain)), std::move(names)};
}

// Reads one level by whichever route its text allows. ReadLevelAsText is handed to ReadParsed here
// and to Prefetch in LoadContent, so a level is judged plain by the same rule whether or not it
// was read ahead.
std::unique_ptr<LevelInfo> ReadLevel(Engine::TemplateLibrary& templates,
                                     const std::string& relativePath, const JsonNode* asker,
                                     SceneryChecked& sceneryChecked) {
    Engine::ParsedContentFile file =
        templates.ReadParsed(relativePath, NamedByAsker(asker), ReadLevelAsText);
    if (file.read.problem != Engine::ContentFileText::Problem::None)
        RefuseUnread(templates, file.read, relativePath, asker);
    // The pointer form of any_cast gives null when there is no plain reading, where the reference
    // form would throw. The type has to match exactly what ReadLevelAsText stores.
    if (auto* plain = std::any_cast<std::shared_ptr<PlainLevel>>(&file.readAsText.value))
        return LinkPlainLevel(templates, std::move(**plain), relativePath, sceneryChecked);
    return ReadLevelJson(templates, file.TakeJson(), relativePath, sceneryChecked);
}

void ReadTowerContent(Engine::TemplateLibrary& templates, const JsonNode& node,
                      TowerContent& tower) {
    node.ExpectObject({"towerViewPlayer", "towerViewEnemy", "towerBase", "towerBlockPrefabs",
                       "playerTowerTop", "enemyTowerTop"});
    tower.towerViewPlayer =
        LoadTemplate(templates, node.Member("towerViewPlayer"), {"TowerViewPlayer"});
    tower.towerViewEnemy =
        LoadTemplate(templates, node.Member("towerViewEnemy"), {"TowerViewEnemy"});
    // The base and the two tops need no component, hence the empty lists.
    tower.towerBase = LoadTemplate(templates, node.Member("towerBase"), {});
    const JsonNode blocks = node.Member("towerBlockPrefabs");
    blocks.ExpectArray();
    if (blocks.Size() == 0)
        blocks.Fail("must name at least one template");
    for (size_t i = 0; i < blocks.Size(); ++i) {
        // A block template may carry any of the three block views; the file's order of templates
        // is kept.
        tower.towerBlockPrefabs.push_back(
            LoadTemplate(templates, blocks.Element(i),
                         {"TowerBlockViewBase", "TowerBlockViewPlayer", "TowerBlockViewEnemy"}));
    }
    tower.playerTowerTop = LoadTemplate(templates, node.Member("playerTowerTop"), {});
    tower.enemyTowerTop = LoadTemplate(templates, node.Member("enemyTowerTop"), {});
}

// The component required tells only the side apart. Soldier and giant of one side need the same
// one, so their slots are distinguished by member name alone.
void ReadUnitsContent(Engine::TemplateLibrary& templates, const JsonNode& node,
                      UnitsContent& units) {
    node.ExpectObject({"playerSoldier", "playerGiant", "enemySoldier", "enemyGiant"});
    units.playerSoldier = LoadTemplate(templates, node.Member("playerSoldier"), {"UnitViewPlayer"});
    units.playerGiant = LoadTemplate(templates, node.Member("playerGiant"), {"UnitViewPlayer"});
    units.enemySoldier = LoadTemplate(templates, node.Member("enemySoldier"), {"UnitViewEnemy"});
    units.enemyGiant = LoadTemplate(templates, node.Member("enemyGiant"), {"UnitViewEnemy"});
}

void ReadUiContent(Engine::TemplateLibrary& templates, const JsonNode& node, UiContent& ui) {
    node.ExpectObject({"GameOverScreen", "LevelInfoScreen", "StartScreen", "WinScreen",
                       "RoadMapUIView", "RoadMapUICellView", "LevelListScreen"});
    ui.GameOverScreen =
        LoadTemplate(templates, node.Member("GameOverScreen"), {"GameOverScreenUIView"});
    ui.LevelInfoScreen =
        LoadTemplate(templates, node.Member("LevelInfoScreen"), {"LevelInfoScreenUIView"});
    ui.StartScreen = LoadTemplate(templates, node.Member("StartScreen"), {"StartScreenUIView"});
    ui.WinScreen = LoadTemplate(templates, node.Member("WinScreen"), {"WinScreenUIView"});
    ui.RoadMapUIView = LoadTemplate(templates, node.Member("RoadMapUIView"), {"RoadMapUIView"});
    ui.RoadMapUICellView =
        LoadTemplate(templates, node.Member("RoadMapUICellView"), {"RoadMapUICellView"});
    // The one optional screen: when it is missing or null, the field keeps its default.
    if (auto list = node.OptionalMember("LevelListScreen"); list && !list->value().is_null())
        ui.LevelListScreen = LoadTemplate(templates, *list, {"LevelListUIView"});
}

// Every group and every value in it is optional. The record's current value is passed as the
// fallback, so a file needs to name only what it changes.
void ReadSettings(const std::optional<JsonNode>& node, SettingsContent& settings) {
    if (!node)
        return;
    node->ExpectObject({"gameSettings", "towerSettings", "adsSettings", "playArea", "hints"});
    if (auto game = node->OptionalMember("gameSettings")) {
        game->ExpectObject({"towersGap"});
        settings.gameSettings.towersGap = game->Float("towersGap", settings.gameSettings.towersGap);
    }
    if (auto tower = node->OptionalMember("towerSettings")) {
        tower->ExpectObject({"floorsGap", "firstFloorHeight"});
        auto& target = settings.towerSettings;
        target.floorsGap = tower->Float("floorsGap", target.floorsGap);
        target.firstFloorHeight = tower->Float("firstFloorHeight", target.firstFloorHeight);
    }
    if (auto area = node->OptionalMember("playArea")) {
        area->ExpectObject({"top", "bottom"});
        auto& target = settings.playArea;
        target.top = area->Float("top", target.top);
        target.bottom = area->Float("bottom", target.bottom);
        // Tested once both edges have their final values, so a file that sets only one is still
        // checked against the other's default. A top of 100 with a bottom of 900 passes, while
        // equal edges are refused.
        if (!(target.top < target.bottom))
            area->Fail("top must be above bottom (a smaller number of pixels)");
    }
    if (auto hints = node->OptionalMember("hints")) {
        hints->ExpectObject({"rewardedAd"});
        settings.hints.rewardedAd = hints->Bool("rewardedAd", settings.hints.rewardedAd);
    }
    if (auto ads = node->OptionalMember("adsSettings")) {
        ads->ExpectObject({"interstitialFirstLevelIndex", "interstitialAdCooldown",
                           "appLovinSdkKey", "appLovinBannerUnitID", "appLovinInterstitialUnitID",
                           "appLovinRewardedUnitID", "ironSourceAppKey"});
        auto& target = settings.adsSettings;
        target.interstitialFirstLevelIndex =
            ads->Int("interstitialFirstLevelIndex", target.interstitialFirstLevelIndex);
        target.interstitialAdCooldown =
            ads->Float("interstitialAdCooldown", target.interstitialAdCooldown);
        target.appLovinSdkKey = ads->String("appLovinSdkKey", target.appLovinSdkKey);
        target.appLovinBannerUnitID =
            ads->String("appLovinBannerUnitID", target.appLovinBannerUnitID);
        target.appLovinInterstitialUnitID =
            ads->String("appLovinInterstitialUnitID", target.appLovinInterstitialUnitID);
        target.appLovinRewardedUnitID =
            ads->String("appLovinRewardedUnitID", target.appLovinRewardedUnitID);
        target.ironSourceAppKey = ads->String("ironSourceAppKey", target.ironSourceAppKey);
    }
}

// The files content.json names, once each, in the order the load reads them: the levels, the
// templates of the tower, units and screens, and the start scene. Anything not a name is left
// for the load to refuse.
std::vector<std::string> FilesToReadAhead(const nlohmann::json& root) {
    std::vector<std::string> files;
    std::set<std::string, std::less<>> named;
    // Takes a pointer so that the result of a failed lookup can be handed over directly; null and
    // anything but a string are skipped.
    const auto add = [&files, &named](const nlohmann::json* value) {
        if (value == nullptr || !value->is_string())
            return;
        const auto& path = value->get_ref<const std::string&>();
        // The set filters repeats while the vector keeps the order of first mention: "a", "b", "a"
        // gives "a", "b".
        if (named.insert(path).second)
            files.push_back(path);
    };
    // Gives null for a null or non-object parent, so lookups can be nested without a test at each
    // level.
    const auto member = [](const nlohmann::json* object,
                           const char* name) -> const nlohmann::json* {
        if (object == nullptr || !object->is_object())
            return nullptr;
        const auto found = object->find(name);
        return found == object->end() ? nullptr : &*found;
    };
    const auto addEach = [&add](const nlohmann::json* list) {
        if (list != nullptr && list->is_array()) {
            for (const auto& element : *list)
                add(&element);
        }
    };
    // Keep these names and their order in step with LoadContent and the Read...Content functions:
    // a file left out here is not part of the read-ahead.
    addEach(member(&root, "levels"));
    const nlohmann::json* tower = member(&root, "tower");
    for (const char* name : {"towerViewPlayer", "towerViewEnemy", "towerBase"})
        add(member(tower, name));
    addEach(member(tower, "towerBlockPrefabs"));
    for (const char* name : {"playerTowerTop", "enemyTowerTop"})
        add(member(tower, name));
    for (const char* name : {"playerSoldier", "playerGiant", "enemySoldier", "enemyGiant"})
        add(member(member(&root, "units"), name));
    for (const char* name : {"GameOverScreen", "LevelInfoScreen", "StartScreen", "WinScreen",
                             "RoadMapUIView", "RoadMapUICellView", "LevelListScreen"})
        add(member(member(&root, "uiContent"), name));
    add(member(&root, "cameraView"));
    add(member(&root, "dropHint"));
    add(member(&root, "hintMove"));
    // `add` takes JSON values, so the scene's path is wrapped in one; `add` copies the string, so
    // the local need not last.
    const nlohmann::json startScene = Engine::TemplateLibrary::SceneFile(kStartScene);
    add(&startScene);
    return files;
}

// The files a level's JSON names, which its load reads next: its tutorial and its scenery.
std::vector<std::string> FilesALevelNames(const nlohmann::json& level) {
    std::vector<std::string> files;
    // Wrong shapes are passed over without an error, because this runs during the read-ahead; the
    // refusal belongs to ReadLevelJson, which can name the place.
    if (!level.is_object())
        return files;
    if (const auto tutorial = level.find("tutorial");
        tutorial != level.end() && tutorial->is_string()) {
        files.push_back(tutorial->get<std::string>());
    }
    // An empty scene name stands for no scenery, so it must not be turned into a file path.
    if (const auto scene = level.find("environmentSceneName");
        scene != level.end() && scene->is_string() &&
        !scene->get_ref<const std::string&>().empty()) {
        files.push_back(Engine::TemplateLibrary::SceneFile(scene->get<std::string>()));
    }
    return files;
}

}  // namespace

// Returns the provider only after everything has been checked. Any refusal leaves by exception,
// and the partly filled provider is destroyed on the way.
std::unique_ptr<ContentProvider> LoadContent(Engine::TemplateLibrary& templates) {
    // No asker is passed, since the program itself names content.json.
    const nlohmann::json json = ReadContentFile(templates, kContentFile, nullptr);
    const JsonNode root(json, kContentFile, "$");
    root.ExpectObject({"levels", "tower", "units", "settings", "uiContent", "cameraView",
                       "dropHint", "hintMove"});
    // The files are read ahead on other threads (the levels as plain text, the rest parsed)
    // while this one checks them in turn.
    auto levelFiles = std::make_shared<std::set<std::string, std::less<>>>();
    // Filled completely before Prefetch starts; afterwards the callbacks only read it, so they
    // share it without a lock. Entries that are not strings are left for the loop over the levels.
    if (const auto levels = json.find("levels"); levels != json.end() && levels->is_array()) {
        for (const auto& level : *levels) {
            if (level.is_string())
                levelFiles->insert(level.get<std::string>());
        }
    }
    // Each callback captures the shared_ptr by value, so the set lives as long as the library
    // keeps either of them.
    templates.Prefetch(
        FilesToReadAhead(json),
        [levelFiles](const std::string& path, const nlohmann::json& parsed) {
            // Only levels name further files to read ahead; any other file ends its chain here.
            return levelFiles->count(path) != 0 ? FilesALevelNames(parsed)
                                                : std::vector<std::string>();
        },
        [levelFiles](const std::string& path, const std::string& text) {
            // The text route is tried for levels only. The empty reading given for other files
            // says that they have no plain form.
            return levelFiles->count(path) != 0 ? ReadLevelAsText(path, text)
                                                : Engine::TextReading();
        });
    // Ends the read-ahead on every way out of LoadContent, a ContentError from the checks below
    // included. It is set up after Prefetch has returned, and copying is deleted so that
    // EndPrefetch runs once.
    struct PrefetchEnd {
        explicit PrefetchEnd(Engine::TemplateLibrary& library) : templates(library) {}
        PrefetchEnd(const PrefetchEnd&) = delete;
        PrefetchEnd& operator=(const PrefetchEnd&) = delete;
        ~PrefetchEnd() { templates.EndPrefetch(); }
        Engine::TemplateLibrary& templates;
    } prefetchEnd(templates);

    auto content = std::make_unique<ContentProvider>();
    // Tested here rather than left to Member, so that the message names the missing list.
    if (!root.Has("levels"))
        root.Fail("missing member \"levels\"");
    const JsonNode levels = root.Member("levels");
    levels.ExpectArray();
    SceneryChecked sceneryChecked;
    if (levels.Size() == 0)
        levels.Fail("must name at least one level");
    for (size_t i = 0; i < levels.Size(); ++i) {
        const JsonNode entry = levels.Element(i);
        const std::string path = entry.AsString();
        if (path.empty())
            entry.Fail("must name a level file");
        // The entry goes along as the asker, so a level file that cannot be found is reported at
        // its place in the list. The order of the list becomes the order of the provider's levels.
        content->levels.push_back(ReadLevel(templates, path, &entry, sceneryChecked));
    }

    // The tower, units, uiContent and cameraView members are read without an OptionalMember test,
    // unlike settings, dropHint and hintMove.
    ReadTowerContent(templates, root.Member("tower"), content->tower);
    ReadUnitsContent(templates, root.Member("units"), content->units);
    ReadSettings(root.OptionalMember("settings"), content->settings);
    ReadUiContent(templates, root.Member("uiContent"), content->uiContent);
    content->cameraView = LoadTemplate(templates, root.Member("cameraView"), {"CameraView"});
    if (auto dropHint = root.OptionalMember("dropHint"); dropHint && !dropHint->value().is_null())
        content->dropHint = LoadTemplate(templates, *dropHint, {"DropHintView"});
    // Asks for the same component as a level's tutorial, so a tutorial template can serve here
    // too.
    if (auto hintMove = root.OptionalMember("hintMove"); hintMove && !hintMove->value().is_null())
        content->hintMove = LoadTemplate(templates, *hintMove, {"TutorialView"});

    // Checked by name because no member of content.json leads to it. The error is thrown directly,
    // as there is no node to blame.
    if (!Engine::SceneManager::Exists(templates, kStartScene)) {
        throw Engine::ContentError("scenes/start.json", "$", "the start scene is missing");
    }
    Engine::SceneManager::Check(templates, kStartScene);
    return content;
}

// Loads one level outside a full content load. Without an asker a missing file is reported against
// its own path, and the scenery set starts empty, so the level's scene is checked again.
std::unique_ptr<LevelInfo> LoadLevel(Engine::TemplateLibrary& templates,
                                     const std::string& relativePath) {
    SceneryChecked sceneryChecked;
    return ReadLevel(templates, relativePath, nullptr, sceneryChecked);
}

// Reads the settings of content.json alone; the levels and templates it names are neither opened
// nor checked.
SettingsContent LoadContentSettings(Engine::TemplateLibrary& templates) {
    const nlohmann::json json = ReadContentFile(templates, kContentFile, nullptr);
    const JsonNode root(json, kContentFile, "$");
    // Tested by hand instead of through ExpectObject with its member list, because this function
    // looks at a single member.
    if (!json.is_object())
        root.Fail("must be an object");
    SettingsContent settings;
    ReadSettings(root.OptionalMember("settings"), settings);
    return settings;
}

std::unique_ptr<LevelInfo> LoadLevelFile(Engine::TemplateLibrary& templates,
                                         const std::filesystem::path& file) {
    // The loader reads relative to the content folder; an absolute path stands for itself.
    const std::string read = std::filesystem::absolute(file).lexically_normal().string();
    try {
        SceneryChecked sceneryChecked;
        auto level = ReadLevel(templates, read, nullptr, sceneryChecked);
        // ReadLevel has recorded the absolute path, so the path as the caller gave it is put back.
        level->sourceFile = file.string();
        return level;
    } catch (const Engine::ContentError& refused) {
        // An error in another file, such as the tutorial's template, already carries the right
        // name and goes on unchanged.
        if (refused.file() != read)
            throw;
        // Rebuilt with the caller's path in place of the absolute one; the JSON path and the
        // message stay the same.
        throw Engine::ContentError(file.string(), refused.jsonPath(), refused.message());
    }
}

std::unique_ptr<LevelInfo> LoadLevelText(Engine::TemplateLibrary& templates,
                                         const std::string& name, const std::string& text) {
    // The last argument turns off exceptions, so malformed text comes back as a discarded value
    // and is refused below as a ContentError like the rest.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw Engine::ContentError(name, "$", "not valid JSON");
    SceneryChecked sceneryChecked;
    // `name` takes the place of a file path, both in the messages and as the level's sourceFile.
    // The text goes straight to the JSON route without trying the plain one.
    return ReadLevelJson(templates, json, name, sceneryChecked);
}

// Takes over the level and leaves it as the provider's only one, at index 0. The templates and
// settings stay as they were loaded.
void PlayOneLevel(ContentProvider& provider, std::unique_ptr<LevelInfo> level) {
    provider.levels.clear();
    provider.levels.push_back(std::move(level));
    // Set together with the list, because level indexes no longer match the positions in
    // content.json.
    provider.progress = ProgressKeeping::NotKept;
}

void RegisterContentProvider(Engine::TemplateLibrary& templates, const ContentProvider& provider) {
    // Hands over the provider's address, so the provider must stay alive and in place for as long
    // as the library may give it out.
    templates.RegisterAsset(kContentProviderAssetName, &provider);
}

}  // namespace GameData
