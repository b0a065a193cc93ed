/*
 * Checks runs that take their level from a file named with --level instead of from the content's
 * list. Two tests play the merge fixture, by script and by autoplay, and confirm that the player's
 * progress stays out of it. The parameterised suite writes a faulty file, or leaves it absent, and
 * expects status 2 with one exact line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/MainProcess.h"
#include "common/TestFiles.h"
#include "e2e/GameRunFixture.h"

namespace {

using E2eTest::Describe;
using E2eTest::GameRun;
using E2eTest::kFixtures;
using E2eTest::Lines;
using TestSupport::ReadFile;
namespace fs = std::filesystem;

// A level file played with --level is the run's only level, and the player's saved progress,
// whatever it holds, is neither read nor written.
TEST_F(GameRun, LevelFilePlaysOnItsOwnAndLeavesTheProgressAlone) {
    UseLevels({"win", "lose"});
    // Progress points at the second listed level, so a run that used it would report level 2. The
    // events below must say level 1 instead.
    SaveLevelIndex(1);
    const std::string savedBefore = ReadFile(data() / "prefs.json");
    auto result = RunScript(kFixtures / "merge.script",
                            {"--level", (kFixtures / "levels" / "merge.json").string()});
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    EXPECT_EQ(States(), (Lines{"START", "ACTION", "WIN"}));
    EXPECT_EQ(LevelEvents(), (Lines{"level_start 1", "level_complete 1"}));
    // The whole text is compared, so even a rewrite with the same values in another layout would
    // fail.
    EXPECT_EQ(ReadFile(data() / "prefs.json"), savedBefore);
}

TEST_F(GameRun, AutoplayWinsALevelFile) {
    UseShippedContent();
    auto result = Run({"--autoplay", "--frames", "400", "--level",
                       (kFixtures / "levels" / "merge.json").string()});
    ASSERT_EQ(result.exitStatus, 0) << Describe(result);
    const Lines states = States();
    // Makes sure that states[2] exists. Only the first win is checked, as later states depend on
    // how far autoplay gets in 400 frames.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[2], "WIN");
    // prefs.json may exist for other settings; it must just not hold a GameProfile entry.
    EXPECT_FALSE(fs::exists(data() / "prefs.json") &&
                 ReadFile(data() / "prefs.json").find("GameProfile") != std::string::npos);
}

struct BadLevelFile {
    const char* name;
    // The file given to --level, relative to the fixtures' levels (empty text: not written).
    std::string file;
    // What to write into the file; left empty, the file stays absent.
    std::string text;
    // The expected error line, with FILE where the path goes.
    std::string line;
};

class LevelFileRefusal : public GameRun, public testing::WithParamInterface<BadLevelFile> {};

// A level file is checked as content before anything runs, and its refusal names the file as
// it was given.
TEST_P(LevelFileRefusal, IsOneLineBeforeAnythingRuns) {
    UseShippedContent();
    // The file lies beside the content and data folders, not inside either, as a player's own
    // level might.
    const fs::path folder = data().parent_path() / "mine";
    fs::create_directories(folder);
    const fs::path file = folder / GetParam().file;
    if (!GetParam().text.empty())
        TestSupport::WriteFile(file, GetParam().text);
    auto result = Run({"--level", file.string()});
    EXPECT_EQ(result.exitStatus, 2) << Describe(result);
    std::string expected = GetParam().line;
    // Every row needs FILE in its line: without it find returns npos and replace throws.
    expected.replace(expected.find("FILE"), 4, file.string());
    EXPECT_EQ(result.standardError, expected + "\n");
    EXPECT_FALSE(fs::exists(data() / "prefs.json"));
}

// In NotJson the text is 16 characters long, trailing space included, so the parser meets the end
// of input at column 17. The two complete files parse as JSON and are refused for a value, which
// the message locates by its path from $.
INSTANTIATE_TEST_SUITE_P(
    GameRun, LevelFileRefusal,
    testing::Values(
        BadLevelFile{"Missing", "absent.json", "", "stacksiege: --level: cannot read 'FILE'"},
        BadLevelFile{"NotJson", "cut.json", "{\"playerTower\": ",
                     "FILE: $: invalid JSON: parse error at line 1, column 17: syntax error while "
                     "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadLevelFile{"UnknownType", "archer.json",
                     R"({"playerTower": {"side": "PLAYER", "towerBlocks": [{"initialUnitInfo":
                        {"unitSide": "PLAYER", "unitType": "ARCHER", "startingHealth": 7}}]},
                        "enemyTowers": [{"side": "ENEMY", "towerBlocks": [{"initialUnitInfo":
                        {"unitSide": "ENEMY", "unitType": "SOLDIER", "startingHealth": 5}}]}]})",
                     "FILE: $.playerTower.towerBlocks[0].initialUnitInfo.unitType: unknown "
                     "UnitType \"ARCHER\""},
        BadLevelFile{"SceneryOutsideTheContent", "away.json",
                     R"({"playerTower": {"side": "PLAYER", "towerBlocks": [{"initialUnitInfo":
                        {"unitSide": "PLAYER", "unitType": "SOLDIER", "startingHealth": 7}}]},
                        "enemyTowers": [{"side": "ENEMY", "towerBlocks": [{"initialUnitInfo":
                        {"unitSide": "ENEMY", "unitType": "SOLDIER", "startingHealth": 5}}]}],
                        "environmentSceneName": "../../secret"})",
                     "FILE: $.environmentSceneName: scene \"../../secret\" is outside the "
                     "content folder"}),
    [](const testing::TestParamInfo<BadLevelFile>& info) { return info.param.name; });

}  // namespace
