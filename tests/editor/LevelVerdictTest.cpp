/*
 * Checks the verdict a LevelJudge gives on a level file: winnable with its line of moves, no
 * winning line, too large to search, or refused with a reason. A table runs fixture levels through
 * Judge and VerdictJson and compares the resulting JSON. Two further tests write a level into a
 * temporary folder and read the verdict's fields directly, one for the tutorial and scenery a
 * level names, one for towers that outgrow the frame. Each test builds its own judge on the
 * shipped content folder, which is where those names are looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/TestFiles.h"
#include "editor/LevelVerdict.h"

namespace {

using Game::Editor::LevelJudge;
using Game::Editor::LevelVerdict;
using Game::Editor::VerdictJson;
namespace fs = std::filesystem;

const fs::path kLevels = fs::path(STACKSIEGE_FIXTURES_DIR) / "e2e" / "levels";

// One fixture level and the verdict expected of it. The name becomes part of the test's name, so
// it must be unique in the table and hold no spaces or dashes.
struct VerdictRow {
    const char* name;
    // File name in kLevels without its ".json"; two rows may share a level and differ in the limit
    // alone.
    const char* level;
    // Positions the search may see; 0 for the default limit.
    std::int64_t maxStates;
    // The verdict as the page reads it, but for the count of positions searched.
    std::string json;
};

class LevelVerdictTable : public testing::TestWithParam<VerdictRow> {};

TEST_P(LevelVerdictTable, JudgesTheFileAsTheGameWouldPlayIt) {
    Game::SolverLimits limits;
    if (GetParam().maxStates > 0)
        limits.maxStates = GetParam().maxStates;
    LevelJudge judge(STACKSIEGE_CONTENT_DIR, limits);
    const fs::path file = kLevels / (std::string(GetParam().level) + ".json");
    auto json = nlohmann::json::parse(VerdictJson(judge.Judge(file)));
    // The count is left out of the rows, so a change in how many positions the search visits does
    // not fail them.
    json.erase("states");
    std::string expected = GetParam().json;
    // A refusal quotes the path of the level file, which depends on where the fixtures lie, so a
    // row writes FILE in its place. Only the first FILE is replaced, and rows without one stay as
    // they are.
    if (const auto at = expected.find("FILE"); at != std::string::npos)
        expected.replace(at, 4, file.string());
    // Both sides are parsed, so spacing and key order do not count, but a missing or additional
    // member fails the row.
    EXPECT_EQ(json, nlohmann::json::parse(expected));
}

// "merge" appears twice: with the default limit it is won in 2 moves, with a limit of 1 position
// the search gives up and the verdict is too-large, not no-winning-line.
INSTANTIATE_TEST_SUITE_P(
    LevelJudge, LevelVerdictTable,
    testing::Values(
        VerdictRow{"OneFight", "win", 0,
                   R"({"kind":"winnable","moves":1,"line":["player:1 enemy:0:1"],
                       "framing":{"inFrame":true},
                       "difficulty":{"score":0,"par":1,"searchBits":0,"enemyTowers":1,
                                     "enemyFloors":1,"playerUnits":1,"firstMoves":1,
                                     "winningFirstMoves":1,"losingFirstMoves":0}})"},
        VerdictRow{"MergeThenFight", "merge", 0,
                   R"({"kind":"winnable","moves":2,
                       "line":["player:1 player:2","player:2 enemy:0:1"],
                       "framing":{"inFrame":true},
                       "difficulty":{"score":5,"par":2,"searchBits":1,"enemyTowers":1,
                                     "enemyFloors":1,"playerUnits":2,"firstMoves":4,
                                     "winningFirstMoves":2,"losingFirstMoves":2}})"},
        VerdictRow{"TooStrong", "lose", 0, R"({"kind":"no-winning-line"})"},
        VerdictRow{"PastTheLimit", "merge", 1, R"({"kind":"too-large"})"},
        VerdictRow{
            "UnknownUnitType", "broken", 0,
            R"({"kind":"refused","refusal":"FILE: $.playerTower.towerBlocks[0].initialUnitInfo.unitType: unknown UnitType \"ARCHER\""})"}),
    [](const testing::TestParamInfo<VerdictRow>& info) { return info.param.name; });

// A level names its tutorial and scenery inside the content folder, and they are checked there
// as the game checks them, with the components a level file can name.
TEST(LevelJudge, ChecksTheTutorialAndSceneryTheLevelNames) {
    TestSupport::TempFolder folder{"editor-verdict"};
    // The tutorial goes in as raw JSON, so callers pass null or a string with its own quotes,
    // while the scene is quoted here. The player's 7 beats the enemy's 5, so the fight itself
    // never stands in the way of a winnable verdict.
    const auto level = [&](const std::string& tutorial, const std::string& scene) {
        fs::path file = folder.path() / "level.json";
        TestSupport::WriteFile(
            file, R"({"playerTower": {"side": "PLAYER", "towerBlocks": [{"initialUnitInfo":
                     {"unitSide": "PLAYER", "unitType": "SOLDIER", "startingHealth": 7}}]},
                     "enemyTowers": [{"side": "ENEMY", "towerBlocks": [{"initialUnitInfo":
                     {"unitSide": "ENEMY", "unitType": "SOLDIER", "startingHealth": 5}}]}],
                     "tutorial": )" +
                      tutorial + R"(, "environmentSceneName": ")" + scene + "\"}");
        return file;
    };
    // One judge takes all three levels, written in turn to the same path, so it must read the file
    // anew on each call.
    LevelJudge judge(STACKSIEGE_CONTENT_DIR);
    EXPECT_EQ(judge.Judge(level(R"("templates/tutorial_first_drag.json")", "meadow")).kind,
              LevelVerdict::Kind::Winnable);
    const LevelVerdict missing = judge.Judge(level("null", "moon"));
    EXPECT_EQ(missing.kind, LevelVerdict::Kind::Refused);
    EXPECT_NE(missing.refusal.find("$.environmentSceneName: scene \"moon\" not found"),
              std::string::npos)
        << missing.refusal;
    const LevelVerdict notATutorial = judge.Judge(level(R"("templates/block_grey.json")", ""));
    EXPECT_EQ(notATutorial.kind, LevelVerdict::Kind::Refused);
}

// A winnable level whose towers rise into the top band along its winning line is said to leave
// the frame, as the level tool's check says of shipped levels.
TEST(LevelJudge, SaysWhenATowerLeavesTheFrame) {
    TestSupport::TempFolder folder{"editor-framing"};
    const fs::path file = folder.path() / "tall.json";
    nlohmann::json level = nlohmann::json::parse(TestSupport::ReadFile(kLevels / "win.json"));
    auto& blocks = level["playerTower"]["towerBlocks"];
    // The blocks are a reference into the level, so the copies of the first floor land in the JSON
    // written below. The 8 here is the floor count the expected message names; change them
    // together.
    while (blocks.size() < 8)
        blocks.push_back(blocks[0]);
    TestSupport::WriteFile(file, level.dump());
    LevelJudge judge(STACKSIEGE_CONTENT_DIR);
    const LevelVerdict verdict = judge.Judge(file);
    ASSERT_EQ(verdict.kind, LevelVerdict::Kind::Winnable);
    EXPECT_FALSE(verdict.inFrame);
    EXPECT_NE(verdict.framingProblem.find("the player's tower at 8 floors reaches y"),
              std::string::npos)
        << verdict.framingProblem;
}

}  // namespace
