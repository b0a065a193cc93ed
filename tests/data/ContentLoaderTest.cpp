/*
 * Pins down what LoadContent and LoadLevel build from a content folder, and the line with which
 * they refuse a faulty one. A test edits the files of a ContentFolder first, then calls Load,
 * which starts a runtime and returns the content, or Refusal, which turns a ContentError into text
 * to compare. The first tests check fields against the fixture's values and the defaults. The
 * ContentRefusal table then runs one breakage per row through Apply and Refusal. The tests after
 * it build their faults in code: sizes, path lengths, file kinds, links and nesting.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/AppContentFixtures.h"
#include "data/ContentLoader.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"

namespace {

using AppTest::ScratchContent;
using nlohmann::json;

// A content folder with the stand-in registry and an engine whose template library reads it.
class ContentFolder {
public:
    ContentFolder() : _scratch(AppTest::DataFixtureContent()) {}

    // Edits belong before Load or Refusal, which read the files as they stand at that moment.
    ScratchContent& files() { return _scratch; }

    // The runtime stays in this object, so the template library is still there while a test looks
    // at the returned content. A second call destroys that runtime before it builds the next, so
    // content from an earlier call should not be used after it.
    std::unique_ptr<GameData::ContentProvider> Load() {
        _runtime.emplace(
            Engine::Runtime::Options{.contentDir = _scratch.dir(), .dataDir = std::nullopt},
            AppTest::MakeStandInRegistry());
        return GameData::LoadContent(_runtime->templates());
    }

    // The refusal message of a load, or "loaded" when nothing was refused.
    std::string Refusal() {
        // Only a ContentError counts as a refusal. An exception of an unrelated type passes
        // through and fails the test, so a crash in the loader is not taken for a message.
        try {
            (void)Load();
        } catch (const Engine::ContentError& error) {
            return error.what();
        }
        return "loaded";
    }

private:
    // Declared before the runtime, so it is destroyed after it: the runtime never outlives the
    // scratch content it was pointed at.
    ScratchContent _scratch;
    // Empty until Load, because the runtime must not be built before a test has made its edits.
    std::optional<Engine::Runtime> _runtime;
};

// Looks at the second block and the second enemy tower as well as the first entries, so a loader
// that reads one element of a list and stops would be caught.
TEST(ContentLoader, LoadsLevelsInOrderWithEveryField) {
    ContentFolder folder;
    const auto content = folder.Load();

    // The sizes are asserted, not just expected: a short list must end the test before the
    // indexing below reads past its end.
    ASSERT_EQ(content->Levels().size(), 2u);
    const GameData::LevelInfo& first = *content->Levels()[0];
    EXPECT_EQ(first.sourceFile, "levels/001.json");
    ASSERT_EQ(first.playerTower->towerBlocks.size(), 2u);
    const auto& giant = *first.playerTower->towerBlocks[1]->initialUnitInfo;
    EXPECT_EQ(giant.unitSide, GameData::UnitSide::PLAYER);
    EXPECT_EQ(giant.unitType, GameData::UnitType::GIANT);
    EXPECT_EQ(giant.startingHealth, 12);
    ASSERT_EQ(first.enemyTowers.size(), 2u);
    EXPECT_EQ(first.enemyTowers[1]->side, GameData::UnitSide::ENEMY);
    EXPECT_EQ(first.enemyTowers[1]->towerBlocks[0]->initialUnitInfo->startingHealth, 9);
    EXPECT_TRUE(first.showPreview);
    EXPECT_FLOAT_EQ(first.gameplayCameraSettings->position.z, -120);
    EXPECT_FLOAT_EQ(first.gameplayCameraSettings->FieldOfView, 12);
    // A camera record that names only its position keeps the default field of view.
    EXPECT_FLOAT_EQ(first.previewCameraSettings->position.x, 4);
    EXPECT_FLOAT_EQ(first.previewCameraSettings->FieldOfView, 10);
    // A null tutorial has to stop the test here, since the next line calls through the pointer.
    ASSERT_NE(first.tutorial, nullptr);
    EXPECT_EQ(first.tutorial->path(), "templates/tutorial.json");
    EXPECT_EQ(first.environmentSceneName, "hills");
}

// The second level leaves out what the first one spells out. A unit without a side or type is a
// PLAYER SOLDIER, and a level without cameras, preview, tutorial or scenery still loads.
TEST(ContentLoader, MissingMembersTakeTheRecordDefaults) {
    ContentFolder folder;
    const auto content = folder.Load();
    const GameData::LevelInfo& level = *content->Levels()[1];

    const auto& unit = *level.playerTower->towerBlocks[0]->initialUnitInfo;
    EXPECT_EQ(unit.unitSide, GameData::UnitSide::PLAYER);
    EXPECT_EQ(unit.unitType, GameData::UnitType::SOLDIER);
    EXPECT_EQ(level.enemyTowers[0]->towerBlocks[0]->initialUnitInfo->unitType,
              GameData::UnitType::SOLDIER);
    // Both cameras fall back to the same record, so one set of numbers serves for the two. The
    // pointers are borrowed from the level for the loop and own nothing.
    for (const auto* camera :
         {level.gameplayCameraSettings.get(), level.previewCameraSettings.get()}) {
        EXPECT_FLOAT_EQ(camera->position.x, 0);
        EXPECT_FLOAT_EQ(camera->position.y, 9);
        EXPECT_FLOAT_EQ(camera->position.z, -132);
        EXPECT_FLOAT_EQ(camera->FieldOfView, 10);
    }
    EXPECT_FALSE(level.showPreview);
    EXPECT_EQ(level.tutorial, nullptr);
    EXPECT_EQ(level.environmentSceneName, "");
}

// The gap of 7.5, the level index of 3 and the cooldown of 25 differ from the defaults 6, 2 and 40
// that SettingsMayBeLeftOut checks, so they can only have come from the file.
TEST(ContentLoader, ReadsSettingsAndTemplates) {
    ContentFolder folder;
    const auto content = folder.Load();

    EXPECT_FLOAT_EQ(content->Settings().GameSettings().towersGap, 7.5f);
    EXPECT_FLOAT_EQ(content->Settings().TowerSettings().FloorsGap(), 2.2f);
    EXPECT_FLOAT_EQ(content->Settings().TowerSettings().FirstFloorHeight(), 1.1f);
    EXPECT_EQ(content->Settings().AdsSettings().interstitialFirstLevelIndex, 3);
    EXPECT_FLOAT_EQ(content->Settings().AdsSettings().interstitialAdCooldown, 25);
    EXPECT_EQ(content->Settings().AdsSettings().ironSourceAppKey, "fixture-key");
    EXPECT_EQ(content->Settings().AdsSettings().appLovinSdkKey, "");

    ASSERT_EQ(content->Tower().TowerBlockPrefabs().size(), 2u);
    EXPECT_EQ(content->Tower().TowerBlockPrefabs()[1]->path(), "templates/block_base.json");
    EXPECT_EQ(content->Tower().TowerViewEnemy()->path(), "templates/tower_enemy.json");
    // One template file named by several slots is loaded once.
    EXPECT_EQ(content->Tower().TowerBase(), content->Tower().EnemyTowerTop());
    // The two slots are compared with each other, not by path: equal paths would not show that the
    // file was loaded once.
    EXPECT_EQ(content->Units().PlayerSoldier(), content->Units().PlayerGiant());
    EXPECT_EQ(content->UI().RoadMapUICellView->path(), "templates/ui_road_map_cell.json");
    EXPECT_EQ(content->CameraView()->path(), "templates/camera.json");
}

TEST(ContentLoader, SettingsMayBeLeftOut) {
    ContentFolder folder;
    // Takes out the whole settings object, not single members, so each value below comes from the
    // defaults of its record.
    folder.files().Erase("content.json", "/settings");
    const auto content = folder.Load();
    EXPECT_FLOAT_EQ(content->Settings().GameSettings().towersGap, 6);
    EXPECT_EQ(content->Settings().AdsSettings().interstitialFirstLevelIndex, 2);
    EXPECT_FLOAT_EQ(content->Settings().AdsSettings().interstitialAdCooldown, 40);
    EXPECT_FLOAT_EQ(content->Settings().PlayArea().top, 200);
    EXPECT_FLOAT_EQ(content->Settings().PlayArea().bottom, 900);
    EXPECT_FALSE(content->Settings().Hints().rewardedAd) << "hints are free unless set";
}

// 150 and 880 are chosen to differ from the default area of 200 to 900; with the defaults in the
// file, a loader that ignored the member would pass.
TEST(ContentLoader, ReadsThePlayArea) {
    ContentFolder folder;
    folder.files().Set("content.json", "/settings/playArea", json{{"top", 150}, {"bottom", 880}});
    const auto content = folder.Load();
    EXPECT_FLOAT_EQ(content->Settings().PlayArea().top, 150);
    EXPECT_FLOAT_EQ(content->Settings().PlayArea().bottom, 880);
}

TEST(ContentLoader, ReadsWhetherHintsCostAVideo) {
    ContentFolder folder;
    folder.files().Set("content.json", "/settings/hints", json{{"rewardedAd", true}});
    // The provider is a temporary that goes at the end of this statement, so nothing but the flag
    // is taken from it. True is the telling value here, because the default is false.
    EXPECT_TRUE(folder.Load()->Settings().Hints().rewardedAd);
}

// Uses the scratch content and the runtime directly, because ContentFolder loads whole content
// folders only. The scratch content is declared first so that it outlives the runtime.
TEST(ContentLoader, LoadsOneLevelOnItsOwn) {
    ScratchContent scratch(AppTest::DataFixtureContent());
    Engine::Runtime runtime({.contentDir = scratch.dir(), .dataDir = std::nullopt},
                            AppTest::MakeStandInRegistry());
    Engine::TemplateLibrary& library = runtime.templates();
    const auto level = GameData::LoadLevel(library, "levels/001.json");
    EXPECT_EQ(level->enemyTowers.size(), 2u);

    // The edit comes after the library was built and has served a load. It still counts, because a
    // level file is read when LoadLevel asks for it.
    scratch.Set("levels/002.json", "/enemyTowers", json::array());
    try {
        (void)GameData::LoadLevel(library, "levels/002.json");
        // Reached only when nothing was thrown. It records a failure and leaves the test, so the
        // handler below sees refusals alone.
        FAIL() << "an empty enemy tower list was accepted";
    } catch (const Engine::ContentError& error) {
        // The message starts with the level's own file and its path counts from that file's root,
        // though no content.json was involved. The comparison is by text: EXPECT_EQ on two C
        // strings would compare their addresses.
        EXPECT_STREQ(error.what(), "levels/002.json: $.enemyTowers: must hold at least one tower");
    }
}

// One way to break the fixture content, and the line that must refuse it.
struct Breakage {
    // Also the name of the generated test, so it must be unique in the table and made of letters,
    // digits and underscores.
    std::string name;
    // Relative to the content folder, as the loader's messages give it.
    std::string file;
    // A JSON pointer to replace, or empty to write `raw` over the whole file.
    std::string pointer;
    // What is put at the pointer, or kErase to take the member out. Not looked at when the pointer
    // is empty, which is why the raw rows leave it as empty braces.
    json value;
    // Written only when the pointer is empty. Text with a NUL in it needs an explicit length:
    // NulAfterTheDocument passes 14, for two braces, a line end, the NUL and the ten characters of
    // the second object. A plain literal would end at the NUL, and the row would then test a valid
    // empty object.
    std::string raw;
    // The file, the path from the root $, and the fault. Lines and columns count from 1: in
    // NumberPastADouble the number starts at the 44th character of the second line, and in
    // SecondDocument the second opening brace is character 4.
    std::string message;
    // The parser's own wording follows the position, so only the start is compared.
    bool messageIsPrefix = false;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Breakage.
// Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const Breakage& breakage, std::ostream* out) {
    *out << breakage.name;
}

void Apply(ScratchContent& files, const Breakage& breakage) {
    // Tested first, because a raw row also carries a value, a null one, that must not be written
    // anywhere.
    if (breakage.pointer.empty()) {
        files.Write(breakage.file, breakage.raw);
    } else if (breakage.value.is_discarded()) {
        // Must be sorted out before Set, since a discarded value is no JSON that could be written.
        // It is not the same as null: BlockWithNullUnit writes a null into the member, while
        // EnemyTowersMissing removes the member altogether.
        files.Erase(breakage.file, breakage.pointer);
    } else {
        files.Set(breakage.file, breakage.pointer, breakage.value);
    }
}

// Marks a breakage that removes the member instead of replacing it.
const json kErase = json(json::value_t::discarded);

// Adds nothing of its own; it ties the table to the test below, so that each row runs and is
// reported as a separate test.
class ContentRefusal : public testing::TestWithParam<Breakage> {};

TEST_P(ContentRefusal, NamesFilePathAndFault) {
    ContentFolder folder;
    // The breakage has to be in the files before Refusal loads them. A row the loader accepts
    // yields the text loaded, which matches no message in the table.
    Apply(folder.files(), GetParam());
    const std::string refusal = folder.Refusal();
    if (GetParam().messageIsPrefix) {
        // A refusal shorter than the expected text makes substr return what there is, so the
        // comparison fails without throwing. The full refusal is printed because the compared part
        // leaves out its end.
        EXPECT_EQ(refusal.substr(0, GetParam().message.size()), GetParam().message) << refusal;
    } else {
        EXPECT_EQ(refusal, GetParam().message);
    }
}

// JSON pointers count from 0 as the messages do, so this is the second block of the player tower,
// shown as $.playerTower.towerBlocks[1].initialUnitInfo. Rows append a member name to it.
const std::string kPlayerUnit = "/playerTower/towerBlocks/1/initialUnitInfo";
// The only unit that must exist in the second enemy tower: its first block, whose health the
// fixture sets to 9.
const std::string kEnemyUnit = "/enemyTowers/1/towerBlocks/0/initialUnitInfo";

// Rows with an empty pointer replace the file; the others change one member and leave the rest
// valid, so just one fault is there to report. HealthPastThirtyTwoBits gives one unit 2147483647,
// which fits a 32-bit integer by itself; the sum with the other units does not, and the row
// compares the message up to that sum. HealthBeyond32Bits fails earlier, on the single number.
// NulInAPath passes length 17: the 15 characters of levels/001.json, the NUL and the x. Messages
// about a wrong template name the member that refers to it, not the template file.
INSTANTIATE_TEST_SUITE_P(
    BrokenContent, ContentRefusal,
    testing::Values(
        Breakage{"ContentNotJson",
                 "content.json",
                 "",
                 {},
                 "{\n  \"levels\": [\n}\n",
                 "content.json: $: invalid JSON: parse error at line 3, column 1",
                 true},
        Breakage{"LevelNotJson",
                 "levels/002.json",
                 "",
                 {},
                 "{ \"playerTower\": ",
                 "levels/002.json: $: invalid JSON: parse error at line 1, column 18",
                 true},
        Breakage{"ContentNotAnObject",
                 "content.json",
                 "",
                 {},
                 "[]",
                 "content.json: $: must be an object"},
        Breakage{"NoLevels", "content.json", "/levels", json::array(), "",
                 "content.json: $.levels: must name at least one level"},
        Breakage{"LevelsNotAnArray", "content.json", "/levels", "levels/001.json", "",
                 "content.json: $.levels: must be an array"},
        Breakage{"MissingLevelFile", "content.json", "/levels/1", "levels/404.json", "",
                 "content.json: $.levels[1]: file not found \"levels/404.json\""},
        Breakage{"LevelOutsideTheFolder", "content.json", "/levels/1", "../outside/lvl.json", "",
                 "content.json: $.levels[1]: file \"../outside/lvl.json\" is outside the "
                 "content folder"},
        Breakage{"LevelFarOutside", "content.json", "/levels/1", "../../../../etc/passwd", "",
                 "content.json: $.levels[1]: file \"../../../../etc/passwd\" is outside the "
                 "content folder"},
        Breakage{"AbsoluteLevelPath", "content.json", "/levels/1", "/etc/passwd", "",
                 "content.json: $.levels[1]: file \"/etc/passwd\" is not relative to the content "
                 "folder"},
        Breakage{"NulInAPath", "content.json", "/levels/1", std::string("levels/001.json\0x", 17),
                 "",
                 "content.json: $.levels[1]: file \"levels/001.json\\x00x\" holds a NUL "
                 "character"},
        Breakage{"SceneryOutsideTheFolder", "levels/001.json", "/environmentSceneName",
                 "../../outside/scn", "",
                 "levels/001.json: $.environmentSceneName: scene \"../../outside/scn\" is outside "
                 "the content folder"},
        Breakage{"UnknownMemberOnTwoLines", "levels/001.json", "/x\ny", 1, "",
                 "levels/001.json: $: unknown member \"x\\ny\""},
        Breakage{"HealthPastThirtyTwoBits", "levels/001.json", kEnemyUnit + "/startingHealth",
                 2147483647, "", "levels/001.json: $: the units' health adds up to ", true},
        Breakage{"ParOfNoMoves", "levels/001.json", "/par", 0, "",
                 "levels/001.json: $.par: must be a whole number of moves, at least 1"},
        Breakage{"ParNotWhole", "levels/001.json", "/par", 2.5, "",
                 "levels/001.json: $.par: must be a whole number"},
        Breakage{"NoEnemyTowers", "levels/001.json", "/enemyTowers", json::array(), "",
                 "levels/001.json: $.enemyTowers: must hold at least one tower"},
        Breakage{"EnemyTowersMissing", "levels/001.json", "/enemyTowers", kErase, "",
                 "levels/001.json: $: missing member \"enemyTowers\""},
        Breakage{"TowerWithoutBlocks", "levels/001.json", "/enemyTowers/0/towerBlocks",
                 json::array(), "",
                 "levels/001.json: $.enemyTowers[0].towerBlocks: must hold at least one block"},
        Breakage{"BlockWithoutUnit", "levels/001.json", "/playerTower/towerBlocks/0",
                 json::object(), "",
                 "levels/001.json: $.playerTower.towerBlocks[0].initialUnitInfo: every block of a "
                 "level must hold a unit"},
        Breakage{"BlockWithNullUnit", "levels/001.json", kPlayerUnit, nullptr, "",
                 "levels/001.json: $.playerTower.towerBlocks[1].initialUnitInfo: every block of a "
                 "level must hold a unit"},
        Breakage{"PlayerTowerOfEnemy", "levels/001.json", "/playerTower/side", "ENEMY", "",
                 "levels/001.json: $.playerTower.side: the player tower must be PLAYER"},
        Breakage{"EnemyTowerOfPlayer", "levels/001.json", "/enemyTowers/1/side", "PLAYER", "",
                 "levels/001.json: $.enemyTowers[1].side: an enemy tower must be ENEMY"},
        Breakage{"EnemyTowerSideMissing", "levels/001.json", "/enemyTowers/0/side", kErase, "",
                 "levels/001.json: $.enemyTowers[0]: an enemy tower must be ENEMY"},
        Breakage{"EnemyUnitInPlayerTower", "levels/001.json", kPlayerUnit + "/unitSide", "ENEMY",
                 "",
                 "levels/001.json: $.playerTower.towerBlocks[1].initialUnitInfo.unitSide: must be "
                 "PLAYER, the side of its tower"},
        Breakage{
            "PlayerUnitInEnemyTower", "levels/001.json", kEnemyUnit + "/unitSide", "PLAYER", "",
            "levels/001.json: $.enemyTowers[1].towerBlocks[0].initialUnitInfo.unitSide: must be "
            "ENEMY, the side of its tower"},
        Breakage{"UnknownUnitType", "levels/001.json", kPlayerUnit + "/unitType", "ARCHER", "",
                 "levels/001.json: $.playerTower.towerBlocks[1].initialUnitInfo.unitType: unknown "
                 "UnitType \"ARCHER\""},
        Breakage{
            "UnknownUnitSide", "levels/001.json", kEnemyUnit + "/unitSide", "NEUTRAL", "",
            "levels/001.json: $.enemyTowers[1].towerBlocks[0].initialUnitInfo.unitSide: unknown "
            "UnitSide \"NEUTRAL\""},
        Breakage{
            "UnitTypeAsNumber", "levels/001.json", kPlayerUnit + "/unitType", 1, "",
            "levels/001.json: $.playerTower.towerBlocks[1].initialUnitInfo.unitType: must be a "
            "UnitType name"},
        Breakage{
            "HealthAsText", "levels/001.json", kPlayerUnit + "/startingHealth", "12", "",
            "levels/001.json: $.playerTower.towerBlocks[1].initialUnitInfo.startingHealth: must "
            "be a whole number"},
        Breakage{
            "HealthBeyond32Bits", "levels/001.json", kPlayerUnit + "/startingHealth", 4294967296LL,
            "",
            "levels/001.json: $.playerTower.towerBlocks[1].initialUnitInfo.startingHealth: must "
            "fit in a 32-bit signed integer"},
        Breakage{"PreviewAsNumber", "levels/001.json", "/showPreview", 1, "",
                 "levels/001.json: $.showPreview: must be true or false"},
        Breakage{"CameraPositionTooShort", "levels/001.json", "/gameplayCameraSettings/position",
                 json::array({0, 9}), "",
                 "levels/001.json: $.gameplayCameraSettings.position: must be an array of three "
                 "numbers"},
        Breakage{"CameraFieldOfViewAsText", "levels/001.json", "/previewCameraSettings/FieldOfView",
                 "wide", "",
                 "levels/001.json: $.previewCameraSettings.FieldOfView: must be a number"},
        Breakage{
            "GapBeyondFloatRange", "content.json", "/settings/towerSettings/floorsGap", 1e300, "",
            "content.json: $.settings.towerSettings.floorsGap: must be a number from -1000000 to "
            "1000000"},
        Breakage{"CameraFarAway", "levels/001.json", "/gameplayCameraSettings/position",
                 json::array({0, 9, -2e6}), "",
                 "levels/001.json: $.gameplayCameraSettings.position[2]: must be a number from "
                 "-1000000 to 1000000"},
        Breakage{"FieldOfViewOfNothing", "levels/001.json", "/gameplayCameraSettings/FieldOfView",
                 0, "",
                 "levels/001.json: $.gameplayCameraSettings.FieldOfView: must be degrees above 0 "
                 "and below 180"},
        Breakage{"FieldOfViewOfAHalfTurn", "levels/001.json", "/previewCameraSettings/FieldOfView",
                 180, "",
                 "levels/001.json: $.previewCameraSettings.FieldOfView: must be degrees above 0 "
                 "and below 180"},
        // The parser refuses a number past a double without saying where; the refusal does.
        Breakage{"NumberPastADouble",
                 "levels/002.json",
                 "",
                 {},
                 "{ \"playerTower\": { \"towerBlocks\": [\n  { \"initialUnitInfo\": "
                 "{ \"startingHealth\": 1e309 } } ] } }",
                 "levels/002.json: $.playerTower.towerBlocks[0].initialUnitInfo.startingHealth: "
                 "invalid JSON: number overflow parsing '1e309' at line 2, column 44"},
        Breakage{"NumberPastADoubleInAnArray",
                 "content.json",
                 "",
                 {},
                 "{ \"levels\": [\"a\", -1e400] }",
                 "content.json: $.levels[1]: invalid JSON: number overflow parsing '-1e400' at "
                 "line 1, column 19"},
        // The parser takes a NUL byte for the end of the text: what follows would be read by
        // other tools and not by the game.
        Breakage{"NulAfterTheDocument",
                 "levels/002.json",
                 "",
                 {},
                 std::string("{}\n\0{\"par\": 3}", 14),
                 "levels/002.json: $: invalid JSON: a NUL byte at line 2, column 1; a content "
                 "file is one JSON document of text"},
        Breakage{"SecondDocument",
                 "levels/002.json",
                 "",
                 {},
                 "{} {}",
                 "levels/002.json: $: invalid JSON: parse error at line 1, column 4",
                 true},
        Breakage{"MisspeltLevelMember", "levels/001.json", "/showPreveiw", true, "",
                 "levels/001.json: $: unknown member \"showPreveiw\""},
        Breakage{"MisspeltSetting", "content.json", "/settings/gameSettings/towerGap", 6, "",
                 "content.json: $.settings.gameSettings: unknown member \"towerGap\""},
        Breakage{"PlayAreaUpsideDown", "content.json", "/settings/playArea",
                 json{{"top", 900}, {"bottom", 200}}, "",
                 "content.json: $.settings.playArea: top must be above bottom (a smaller number "
                 "of pixels)"},
        Breakage{"HintPriceAsText", "content.json", "/settings/hints/rewardedAd", "yes", "",
                 "content.json: $.settings.hints.rewardedAd: must be true or false"},
        Breakage{
            "FractionalLevelIndexSetting", "content.json",
            "/settings/adsSettings/interstitialFirstLevelIndex", 2.5, "",
            "content.json: $.settings.adsSettings.interstitialFirstLevelIndex: must be a whole "
            "number"},
        Breakage{"NoBlockTemplates", "content.json", "/tower/towerBlockPrefabs", json::array(), "",
                 "content.json: $.tower.towerBlockPrefabs: must name at least one template"},
        Breakage{"TowerBaseMissing", "content.json", "/tower/towerBase", kErase, "",
                 "content.json: $.tower: missing member \"towerBase\""},
        Breakage{"TemplateAsNumber", "content.json", "/units/enemyGiant", 3, "",
                 "content.json: $.units.enemyGiant: must be a string"},
        Breakage{
            "PlayerTowerTemplateWrong", "content.json", "/tower/towerViewPlayer",
            "templates/tower_enemy.json", "",
            "content.json: $.tower.towerViewPlayer: template \"templates/tower_enemy.json\" has "
            "no TowerViewPlayer"},
        Breakage{
            "EnemyTowerTemplateWrong", "content.json", "/tower/towerViewEnemy",
            "templates/tower_player.json", "",
            "content.json: $.tower.towerViewEnemy: template \"templates/tower_player.json\" has "
            "no TowerViewEnemy"},
        Breakage{
            "BlockTemplateWrong", "content.json", "/tower/towerBlockPrefabs/1",
            "templates/piece.json", "",
            "content.json: $.tower.towerBlockPrefabs[1]: template \"templates/piece.json\" has no "
            "TowerBlockViewBase"},
        Breakage{"PlayerUnitTemplateWrong", "content.json", "/units/playerGiant",
                 "templates/unit_enemy.json", "",
                 "content.json: $.units.playerGiant: template \"templates/unit_enemy.json\" has no "
                 "UnitViewPlayer"},
        Breakage{
            "EnemyUnitTemplateWrong", "content.json", "/units/enemySoldier",
            "templates/unit_player.json", "",
            "content.json: $.units.enemySoldier: template \"templates/unit_player.json\" has no "
            "UnitViewEnemy"},
        Breakage{"ScreenTemplateWrong", "content.json", "/uiContent/WinScreen",
                 "templates/ui_start.json", "",
                 "content.json: $.uiContent.WinScreen: template \"templates/ui_start.json\" has no "
                 "WinScreenUIView"},
        Breakage{
            "RoadMapCellTemplateWrong", "content.json", "/uiContent/RoadMapUICellView",
            "templates/ui_road_map.json", "",
            "content.json: $.uiContent.RoadMapUICellView: template \"templates/ui_road_map.json\" "
            "has no RoadMapUICellView"},
        Breakage{
            "CameraTemplateWrong", "content.json", "/cameraView", "templates/tutorial.json", "",
            "content.json: $.cameraView: template \"templates/tutorial.json\" has no CameraView"},
        Breakage{
            "TutorialTemplateWrong", "levels/001.json", "/tutorial", "templates/camera.json", "",
            "levels/001.json: $.tutorial: template \"templates/camera.json\" has no TutorialView"},
        Breakage{"TutorialAsNumber", "levels/001.json", "/tutorial", 0, "",
                 "levels/001.json: $.tutorial: must name a template file or be null"},
        Breakage{"MissingScenery", "levels/001.json", "/environmentSceneName", "forest", "",
                 "levels/001.json: $.environmentSceneName: scene \"forest\" not found "
                 "(scenes/forest.json)"},
        Breakage{"StartSceneNotJson",
                 "scenes/start.json",
                 "",
                 {},
                 "{ objects",
                 "scenes/start.json: $: invalid JSON: parse error at line 1, column 3",
                 true}),
    [](const testing::TestParamInfo<Breakage>& info) { return info.param.name; });

// Uses a new folder for each of the three faults: a load stops at its first refusal, so a fault
// left in place could hide the next.
TEST(ContentLoader, RefusesMissingTemplateFilesAndScenes) {
    ContentFolder folder;
    // The template is reported at the slot that names it. The two files removed below are not
    // named by any member, so their messages stand at the root of the file itself.
    folder.files().Set("content.json", "/tower/enemyTowerTop", "templates/nope.json");
    const std::string templateRefusal = folder.Refusal();
    EXPECT_EQ(templateRefusal,
              "content.json: $.tower.enemyTowerTop: file not found \"templates/nope.json\"");

    ContentFolder withoutStart;
    withoutStart.files().Remove("scenes/start.json");
    EXPECT_EQ(withoutStart.Refusal(), "scenes/start.json: $: the start scene is missing");

    ContentFolder withoutProvider;
    withoutProvider.files().Remove("content.json");
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The rest of the message is left open.
    EXPECT_EQ(withoutProvider.Refusal().rfind("content.json: $: file not found in ", 0), 0u)
        << withoutProvider.Refusal();
}

// An enemy tower of `floors` soldiers of health 1.
json EnemyTower(int floors) {
    // Made an array from the start: with 0 floors a default value would stay null, while this
    // gives the empty list that the loader refuses by its own message.
    json blocks = json::array();
    for (int i = 0; i < floors; ++i)
        blocks.push_back(
            {{"initialUnitInfo",
              {{"unitSide", "ENEMY"}, {"unitType", "SOLDIER"}, {"startingHealth", 1}}}});
    // The library turns a braced list into an object when each entry is a pair that starts with a
    // string, so this is an object with two members and not a nested array.
    return {{"side", "ENEMY"}, {"towerBlocks", std::move(blocks)}};
}

// Ten towers of the tallest kind still make a level; floors past 10,000 in all, the player's
// two included, are refused before a block is read.
TEST(ContentLoader, BoundsTheFloorsOfAllTowersTogether) {
    struct Row {
        const char* name;
        int towers;
        int floorsEach;
        // The full refusal, or loaded for a level that must be accepted.
        std::string message;
    };
    // The player tower adds 2 floors: 10 times 999 gives 9992 in all, 10 times 1000 gives 10002
    // and 100 times 1000 gives 100002. No row has a tower above 1000 floors or more than 100
    // towers, so the limits on one tower and on the tower count stay quiet and the sum alone
    // decides.
    const std::vector<Row> rows = {
        {"ten towers of 999", 10, 999, "loaded"},
        {"ten towers of 1000", 10, 1000,
         "levels/001.json: $: the towers hold 10002 floors in all; a level holds at most 10000"},
        {"a hundred towers of 1000", 100, 1000,
         "levels/001.json: $: the towers hold 100002 floors in all; a level holds at most "
         "10000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ContentFolder folder;
        // Parentheses matter here: a count and a value make an array of that many copies, while
        // braces would make an array of two elements.
        folder.files().Set("levels/001.json", "/enemyTowers",
                           json(static_cast<size_t>(row.towers), EnemyTower(row.floorsEach)));
        EXPECT_EQ(folder.Refusal(), row.message);
    }
}

// A path the file system cannot open is refused as too long, not as missing or outside.
TEST(ContentLoader, RefusesPathsTooLongForTheFileSystem) {
    // Steps into levels and out again, ten characters at a time, and stops at 4100. The path still
    // leads to a real file inside the folder, so its length is the one thing to refuse.
    std::string deep;
    while (deep.size() <= 4096)
        deep += "levels/../";
    // The first path has one name of 261 bytes but is short as a whole, the second is 4115 bytes
    // long with short names, and the third goes past both limits. Either limit alone must
    // therefore be enough for a refusal.
    const std::vector<std::string> paths = {
        "levels/" + std::string(256, 'l') + ".json",
        deep + "levels/001.json",
        std::string(100000, 'l'),
    };
    // The message is compared at its two ends; how it shows the long path between them is left
    // open.
    const std::string prefix = "content.json: $.levels[1]: file \"";
    const std::string suffix = " is too long for a file path (at most 4095 bytes, 255 in one name)";
    for (const auto& path : paths) {
        // Cut to 40 characters, since a failure would otherwise print up to 100000.
        SCOPED_TRACE(path.substr(0, 40));
        ContentFolder folder;
        folder.files().Set("content.json", "/levels/1", path);
        const std::string refusal = folder.Refusal();
        EXPECT_EQ(refusal.substr(0, prefix.size()), prefix) << refusal;
        // Needed before the subtraction below: the sizes are unsigned, so a short refusal would
        // wrap to a huge start position and substr would throw.
        ASSERT_GE(refusal.size(), suffix.size());
        EXPECT_EQ(refusal.substr(refusal.size() - suffix.size()), suffix) << refusal;
    }
}

// Files that are no regular files are refused before anything reads them: a link to a
// device would read for ever, a FIFO would block, a folder is no JSON.
TEST(ContentLoader, RefusesWhatIsNoRegularFileOrTooLarge) {
    struct Row {
        const char* name;
        // Puts the odd file at the given path, which is free when this is called.
        std::function<void(const std::filesystem::path&)> make;
        std::string message;
    };
    // The link is refused while content.json is read, because its target lies outside the folder,
    // so that message names the member. The other three lie inside and are refused as files, under
    // their own name.
    const std::vector<Row> rows = {
        {"link to a device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "content.json: $.levels[1]: file \"levels/002.json\" is outside the content folder"},
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "levels/002.json: $: not a regular file"},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); },
         "levels/002.json: $: not a regular file"},
        {"past 16 MB",
         [](const std::filesystem::path& p) {
             // The stream is a temporary, closed at the end of this statement, so all 17 MB are on
             // disk before the load. Spaces are enough, as the size is refused before the text
             // matters.
             std::ofstream(p) << std::string(17 * 1024 * 1024, ' ');
         },
         "levels/002.json: $: larger than 16 MB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ContentFolder folder;
        const auto file = folder.files().dir() / "levels" / "002.json";
        // The fixture's level has to go first: a link, a FIFO or a folder cannot be created under
        // a name that is taken.
        std::filesystem::remove(file);
        // An ASSERT inside make returns from the lambda only, so the loop goes on to the
        // comparison below even when the file could not be made.
        row.make(file);
        EXPECT_EQ(folder.Refusal(), row.message);
    }
}

// Links are followed wherever they sit: one that stays in the content folder reads its
// target, one that leaves it is refused, whether it is the file or a folder on its way.
TEST(ContentLoader, FollowsLinksOnlyWhileTheyStayInTheFolder) {
    namespace fs = std::filesystem;
    struct Row {
        const char* name;
        // Gets the content to rearrange and a folder outside it to which links can lead.
        std::function<void(AppTest::ScratchContent& content, const fs::path& elsewhere)> make;
        std::string message;
    };
    // Shared by both outside rows: the message gives the path as content.json writes it, not the
    // target of the link, so a linked file and a linked folder read the same.
    const std::string outside =
        "content.json: $.levels[0]: file \"levels/001.json\" is outside the content folder";
    const std::vector<Row> rows = {
        {"file to a file beside it",
         [](AppTest::ScratchContent& content, const fs::path&) {
             // Frees the name for the link, which could not be created over an existing file.
             content.Remove("levels/002.json");
             // A relative target is resolved from the folder of the link, here levels, so 002.json
             // leads to the 001.json beside it and the first level is loaded twice.
             fs::create_symlink("001.json", content.dir() / "levels" / "002.json");
         },
         "loaded"},
        {"folder to a folder inside",
         [](AppTest::ScratchContent& content, const fs::path&) {
             // content.json goes on naming levels/001.json, so the load succeeds only if the link
             // put in place of the folder is followed.
             fs::rename(content.dir() / "levels", content.dir() / "stages");
             fs::create_directory_symlink(content.dir() / "stages", content.dir() / "levels");
         },
         "loaded"},
        {"folder up and back in",
         [](AppTest::ScratchContent& content, const fs::path&) {
             fs::create_directory_symlink("..", content.dir() / "levels" / "up");
             content.Set("content.json", "/levels/0", "levels/up/levels/001.json");
         },
         "loaded"},
        {"file to a copy outside",
         [](AppTest::ScratchContent& content, const fs::path& elsewhere) {
             // Copied before the original is removed, so that the link leads to a valid level and
             // its place outside the folder is the only fault.
             fs::copy_file(content.dir() / "levels" / "001.json", elsewhere / "001.json");
             content.Remove("levels/001.json");
             fs::create_symlink(elsewhere / "001.json", content.dir() / "levels" / "001.json");
         },
         outside},
        {"folder to a copy outside",
         [](AppTest::ScratchContent& content, const fs::path& elsewhere) {
             // Moves the whole folder, so every level now lies outside; a rename like this works
             // only within one file system.
             fs::rename(content.dir() / "levels", elsewhere / "stages");
             fs::create_directory_symlink(elsewhere / "stages", content.dir() / "levels");
         },
         outside},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ContentFolder folder;
        // A second scratch folder, kept until the end of the pass: the link targets must still
        // exist during the load, or the refusal could be about a file not found.
        const AppTest::ScratchContent elsewhere(AppTest::DataFixtureContent());
        row.make(folder.files(), elsewhere.dir());
        EXPECT_EQ(folder.Refusal(), row.message);
    }
}

// Nesting is bounded once, without recursion, at a cost linear in the file: a template
// nested 100,000 deep is refused with one line instead of overflowing the stack.
TEST(ContentLoader, RefusesNestingPastTheLimit) {
    ContentFolder folder;
    std::string deep;
    // Each step opens an object and an array, so the text nests 200000 deep before the innermost
    // object. The limit of 64 is used up after 32 steps.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        deep += "{\"children\":[";
    // The innermost object; the loop after it closes each array and object in turn, which keeps
    // the JSON well formed, so depth is the only fault.
    deep += "{}";
    for (int i = 0; i < depth; ++i)
        deep += "]}";
    // The first level names this template as its tutorial, so loading the content is sure to reach
    // it.
    folder.files().Write("templates/tutorial.json", deep);
    const std::string refusal = folder.Refusal();
    // Only the start of the path is compared, and a failure prints just 200 characters, because
    // the path repeats a step for every level of nesting it names.
    EXPECT_EQ(refusal.rfind("templates/tutorial.json: $.children[0].children[0]", 0), 0u)
        << refusal.substr(0, 200);
    EXPECT_NE(refusal.find(": nested deeper than 64 objects and arrays"), std::string::npos);
    // The refusal has to stay a single line, however deep the file is.
    EXPECT_EQ(refusal.find('\n'), std::string::npos);
}

TEST(ContentLoader, RefusesLevelsPastTheStatedSize) {
    ContentFolder folder;
    // The unit type is left out on purpose of brevity: it defaults to SOLDIER and has no part in
    // the limits tested here.
    json block = {{"initialUnitInfo", {{"unitSide", "ENEMY"}, {"startingHealth", 1}}}};
    json tall = json::array();
    // Counts up to and including the limit, so the tower gets one block too many: 1001 for a limit
    // of 1000. Using the constant keeps the edit one past the limit, but the messages below spell
    // the numbers out and must follow a change of it.
    for (size_t i = 0; i <= GameData::kMaxFloorsPerTower; ++i)
        tall.push_back(block);
    folder.files().Set("levels/002.json", "/enemyTowers/0/towerBlocks", tall);
    EXPECT_EQ(folder.Refusal(),
              "levels/002.json: $.enemyTowers[0].towerBlocks: holds 1001 blocks; a tower holds at "
              "most 1000");

    // A new folder, since the first still holds the tower that is too tall and would be refused
    // for that.
    ContentFolder wide;
    json towers = json::array();
    // One past the limit again, 101 towers. Each holds a single block, so neither the limit on one
    // tower nor the one on all floors together is reached. The explicit array call makes sure that
    // one block is still wrapped in a list.
    for (size_t i = 0; i <= GameData::kMaxEnemyTowers; ++i)
        towers.push_back({{"side", "ENEMY"}, {"towerBlocks", json::array({block})}});
    wide.files().Set("levels/002.json", "/enemyTowers", towers);
    EXPECT_EQ(wide.Refusal(),
              "levels/002.json: $.enemyTowers: holds 101 towers; a level holds at most 100");
}

}  // namespace
