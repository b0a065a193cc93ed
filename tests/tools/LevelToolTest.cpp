/*
 * Tests the stacksiege-levels tool from its argument parser up to whole commands. The early tests
 * call the parser, the replay script writer and the preview timing directly. The later ones go
 * through RunTool, which runs the tool's entry point in this process and returns its exit status
 * and captured output. Commands that write levels work on a temporary copy of the content folder,
 * whose content.json is rewritten to list just the levels under test. Across these tests status 0
 * is success, 1 a level with no winning line, and 2 refused input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TestFiles.h"
#include "play/Script.h"
#include "stacksiege-levels/LevelTool.h"
#include "stacksiege-levels/LevelToolArgs.h"
#include "stacksiege-levels/LevelToolContent.h"
#include "stacksiege-levels/LevelToolGame.h"
#include "stacksiege-levels/LevelToolScript.h"

namespace {

using Game::LevelToolOptions;

// Ends in a slash, so a fixture's file name can be appended directly.
const std::string kFixtures = std::string(STACKSIEGE_FIXTURES_DIR) + "/levels/";

struct ArgsCase {
    std::string name;
    // Without the program name, which RunTool adds when a test goes through the entry point.
    std::vector<std::string> args;
    // Empty for a command line that is accepted; else a part of the message.
    std::string error;
};

class LevelToolArgs : public ::testing::TestWithParam<ArgsCase> {};

// The parser reports refusal by an empty optional and puts the reason in error. Matching just a
// part of the message leaves the rest of its wording free to change.
TEST_P(LevelToolArgs, AcceptsOrRefusesWithAReason) {
    const ArgsCase& row = GetParam();
    std::string error;
    const auto options = Game::ParseLevelToolArgs(row.args, error);
    if (row.error.empty()) {
        EXPECT_TRUE(options.has_value()) << error;
    } else {
        EXPECT_FALSE(options.has_value());
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
    }
}

// Besides plain accepted forms, the rows pin the limits: a count of 0 is below the allowed 1 to
// 9999, and a difficulty window of 20..101 ends above 100. They also pin which option belongs to
// which command, such as --seed being unknown to check. An option may stand before the file, as in
// PreviewOutFirst.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, LevelToolArgs,
    ::testing::Values(
        ArgsCase{"CheckAlone", {"check"}, ""},
        ArgsCase{"CheckWithContent", {"check", "--content", "dir"}, ""},
        ArgsCase{"ParWithContent", {"par", "--content", "dir"}, ""},
        ArgsCase{"ParTakesNoFile", {"par", "a.json"}, "unexpected argument"},
        ArgsCase{"SolveFile", {"solve", "a.json"}, ""},
        ArgsCase{"PreviewOutFirst", {"preview", "--out", "a.png", "a.json"}, ""},
        ArgsCase{"Nothing", {}, "no command"},
        ArgsCase{"UnknownCommand", {"play"}, "unknown command 'play'"},
        ArgsCase{"UnknownOption", {"check", "--fast"}, "unknown option '--fast'"},
        ArgsCase{"CheckTakesNoFile", {"check", "a.json"}, "unexpected argument"},
        ArgsCase{"SolveWithoutFile", {"solve"}, "needs a level FILE"},
        ArgsCase{"SolveTwoFiles", {"solve", "a.json", "b.json"}, "unexpected argument 'b.json'"},
        ArgsCase{"ContentWithoutValue", {"check", "--content"}, "needs a value"},
        ArgsCase{"ContentTwice", {"check", "--content", "a", "--content", "b"}, "given twice"},
        ArgsCase{"PreviewWithoutOut", {"preview", "a.json"}, "needs --out"},
        ArgsCase{"OutOutsidePreview",
                 {"solve", "a.json", "--out", "a.png"},
                 "preview, generate and daily"},
        ArgsCase{"Generate", {"generate", "--count", "3", "--out", "d"}, ""},
        ArgsCase{
            "GenerateAll",
            {"generate", "--out", "d", "--count", "9", "--seed", "7", "--difficulty", "20..60"},
            ""},
        ArgsCase{"GenerateWithoutCount", {"generate", "--out", "d"}, "needs --count"},
        ArgsCase{"GenerateWithoutOut", {"generate", "--count", "2"}, "needs --out"},
        ArgsCase{"GenerateNoLevels", {"generate", "--count", "0", "--out", "d"}, "from 1 to 9999"},
        ArgsCase{"GenerateNegativeSeed",
                 {"generate", "--count", "1", "--out", "d", "--seed", "-1"},
                 "is not a whole number"},
        ArgsCase{"GenerateWindowPast100",
                 {"generate", "--count", "1", "--out", "d", "--difficulty", "20..101"},
                 "FROM..TO"},
        ArgsCase{"GenerateWindowOneEnd",
                 {"generate", "--count", "1", "--out", "d", "--difficulty", "20"},
                 "FROM..TO"},
        ArgsCase{"SeedOutsideGenerate", {"check", "--seed", "2"}, "unknown option '--seed'"}),
    [](const ::testing::TestParamInfo<ArgsCase>& info) { return info.param.name; });

TEST(LevelToolScript, ReplayWaitsOutThePreviewThenDragsAndExpectsTheWin) {
    // First a merge of the player's floor 1 onto floor 2, then the merged unit on floor 2 against
    // floor 1 of enemy tower 0.
    const std::vector<Game::SolverMove> line{{{-1, 1}, {-1, 2}}, {{-1, 2}, {0, 1}}};
    const std::string text = Game::ReplayScript("levels/002.json", line, 3.251);

    std::string error;
    // The text is read back by the game's own script parser, so the test depends on the commands
    // and not on their layout.
    const auto script = Game::ParseScript(text, "replay.script", error);
    ASSERT_TRUE(script.has_value()) << error;

    using Kind = Game::ScriptCommand::Kind;
    std::vector<Kind> kinds;
    for (const auto& command : script->commands)
        kinds.push_back(command.kind);
    // One wait for the preview, a drag and a wait for each of the two moves, then the state check
    // and the quit: 1 + 2 * 2 + 2 = 7 commands. The indexes used below rely on this order.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::Drag, Kind::Wait, Kind::Drag, Kind::Wait,
                                        Kind::ExpectState, Kind::Quit}));
    // Play must have begun before the first press, or the drag would be ignored.
    EXPECT_GE(script->commands[0].frames, Game::WaitFrames(3.251));
    EXPECT_EQ(script->commands[1].to, Game::PointerTarget(Game::BlockRef{-1, 2}));
    EXPECT_EQ(script->commands[3].to, Game::PointerTarget(Game::BlockRef{0, 1}));
    EXPECT_EQ(script->commands[5].state, GameData::GameState::WIN);
}

TEST(LevelToolScript, PreviewLastsTheHoldAndTheBlendBack) {
    GameData::LevelInfo level;
    level.previewCameraSettings->position = {9, 9, -172};
    // showPreview is still off, so the time is zero although a preview camera has been placed.
    EXPECT_EQ(Game::PreviewSeconds(level, 20), 0.0);

    // With the preview on, the expected time is 0.75 + 2.05 = 2.80 seconds.
    level.showPreview = true;
    // 41 world units back at 20 units a second, after the 0.75 s hold.
    EXPECT_NEAR(Game::PreviewSeconds(level, 20), 0.75 + 41.0 / 20.0, 1e-5);
}

// Runs the tool in this process and keeps what it printed.
struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Takes its arguments by value because argv needs writable character pointers, and these point
// into the strings of this copy.
ToolRun RunTool(std::vector<std::string> args) {
    // The program name goes in slot 0, as a shell would pass it. It has to be inserted before the
    // pointers are taken, since inserting moves the strings.
    args.insert(args.begin(), "stacksiege-levels");
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    ToolRun run;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    run.status = Game::RunLevelTool(static_cast<int>(argv.size()), argv.data());
    // Each capture has to be ended by fetching its text, or the next RunTool could not start a new
    // one.
    run.err = ::testing::internal::GetCapturedStderr();
    run.out = ::testing::internal::GetCapturedStdout();
    return run;
}

TEST(LevelTool, BadCommandLineIsOneUsageLine) {
    const ToolRun run = RunTool({"solve"});
    EXPECT_EQ(run.status, 2);
    // The whole of stderr is compared, so a second line or a missing newline fails as well.
    EXPECT_EQ(run.err,
              "stacksiege-levels: solve needs a level FILE; " + Game::LevelToolUsage() + "\n");
}

TEST(LevelTool, SolvePrintsTheShortestLineAsDrags) {
    const ToolRun run = RunTool(
        {"solve", kFixtures + "merge_then_fight.json", "--content", STACKSIEGE_CONTENT_DIR});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    // The printed line must be valid script input, so it is judged by parsing it and not by its
    // text.
    const auto script = Game::ParseScript(run.out, "solve", error);
    ASSERT_TRUE(script.has_value()) << error;
    // Two moves, a merge and then the fight, and nothing else: unlike the replay script, this
    // output has no waits, state check or quit.
    ASSERT_EQ(script->commands.size(), 2u) << run.out;
    for (const auto& command : script->commands) {
        EXPECT_EQ(command.kind, Game::ScriptCommand::Kind::Drag);
    }
    EXPECT_EQ(script->commands[1].to, Game::PointerTarget(Game::BlockRef{0, 1}));
}

TEST(LevelTool, SolveSaysWhenThereIsNoWinningLine) {
    const std::string file = kFixtures + "out_of_types.json";
    const ToolRun run = RunTool({"solve", file});
    // Status 1 sets a readable level that cannot be won apart from a refused file, which gives 2.
    // The answer goes to stdout because the command itself worked.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, file + ": no winning line\n");
}

TEST(LevelTool, RefusedLevelFileIsItsOneLine) {
    const ToolRun run = RunTool({"solve", kFixtures + "unknown_unit_type.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown_unit_type.json: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("DRAGON"), std::string::npos) << run.err;
    // The first newline being the last character means exactly one line. On empty output both
    // sides would be the largest size_t and compare equal, so the searches above are what prove
    // there is a message.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(LevelTool, MissingLevelFileIsNamed) {
    const ToolRun run = RunTool({"solve", kFixtures + "no_such_level.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, kFixtures + "no_such_level.json: no such level file\n");
}

TEST(LevelTool, PreviewDrawsTheLevelIntoAPng) {
    std::error_code missing;
    // The error_code overload reports a missing path as false instead of throwing, so a build
    // without the game skips this test.
    if (!std::filesystem::is_regular_file(Game::GameBinary(), missing)) {
        GTEST_SKIP() << "the game is not built beside the tests";
    }
    TestSupport::TempFolder folder("preview");
    const auto png = folder.path() / "level.png";
    const ToolRun run =
        RunTool({"preview", kFixtures + "merge_then_fight.json", "--out", png.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream file(png, std::ios::binary);
    // Zero-filled, so a missing or short file leaves bytes that cannot match the signature.
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // The eight bytes that open a PNG file, given with an explicit length. The picture itself is
    // not examined.
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// `par` writes the solver's fewest moves into the level file, where the game reads it.
TEST(LevelTool, ParWritesTheFewestMovesIntoTheLevelFile) {
    TestSupport::TempFolder folder("par");
    const auto content = folder.path() / "content";
    // par rewrites level files in place, so it is given a copy and the source content stays
    // untouched.
    std::filesystem::copy(STACKSIEGE_CONTENT_DIR, content,
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(kFixtures + "merge_then_fight.json",
                               content / "levels" / "only.json");
    // ordered_json keeps the members of content.json in their order when it is written back.
    auto provider = nlohmann::ordered_json::parse(std::ifstream(content / "content.json"));
    // The braces make a JSON array with one element, so the tool sees this single level and prints
    // a single line.
    provider["levels"] = {"levels/only.json"};
    TestSupport::WriteFile(content / "content.json", provider.dump(2));

    ToolRun run = RunTool({"par", "--content", content.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "levels/only.json: par 2\n");
    // Loading the content afresh shows that the par reached the file and is read from there.
    const auto loaded = Game::LoadToolContent(content);
    EXPECT_EQ(loaded.provider->Levels().front()->par, 2);

    // A second run finds the par in place and leaves the file as it is.
    const auto written = std::filesystem::last_write_time(content / "levels" / "only.json");
    // Without a change to make, par must not write at all; rewriting identical bytes would still
    // move the modification time saved above.
    run = RunTool({"par", "--content", content.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::filesystem::last_write_time(content / "levels" / "only.json"), written);
}

// A level file that is more than one JSON document is refused by `par` and `check` with the
// game's own line, and `par` writes nothing: what follows a NUL, or a second document, would be
// read by no game.
TEST(LevelTool, ParAndCheckRefuseALevelFileOfMoreThanOneDocument) {
    using namespace std::string_literals;
    struct Row {
        const char* name;
        // Appended straight after the text of a good level file.
        std::string after;
        // The start of the expected error line, ending before the position or parser detail that
        // follows it.
        std::string message;
    };
    // The s suffix matters for the first row: without it the string would end at its leading NUL,
    // nothing would be appended, and the level would be accepted.
    const std::vector<Row> rows = {
        {"NUL", "\0{\"par\": 9}"s, "levels/only.json: $: invalid JSON: a NUL byte at line "},
        {"second document", "\n{\"par\": 9}", "levels/only.json: $: invalid JSON: parse error "},
    };
    for (const auto& row : rows) {
        for (const char* command : {"par", "check"}) {
            SCOPED_TRACE(std::string(row.name) + ", " + command);
            // A new folder for each row and command, so that nothing par did could affect check.
            TestSupport::TempFolder folder("par-refused");
            const auto content = folder.path() / "content";
            std::filesystem::copy(STACKSIEGE_CONTENT_DIR, content,
                                  std::filesystem::copy_options::recursive);
            const std::string level = TestSupport::ReadFile(kFixtures + "merge_then_fight.json");
            TestSupport::WriteFile(content / "levels" / "only.json", level + row.after);
            auto provider = nlohmann::ordered_json::parse(std::ifstream(content / "content.json"));
            provider["levels"] = {"levels/only.json"};
            TestSupport::WriteFile(content / "content.json", provider.dump(2));

            const ToolRun run = RunTool({command, "--content", content.string()});
            EXPECT_EQ(run.status, 2);
            // rfind with position 0 can match only at the very start, so this tests for a prefix.
            EXPECT_EQ(run.err.rfind(row.message, 0), 0u) << run.err;
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            // The bytes must be the same as before the run, the appended part included.
            EXPECT_EQ(TestSupport::ReadFile(content / "levels" / "only.json"), level + row.after);
        }
    }
}

// What `generate` writes, the same for the same arguments, is what `check` accepts.
TEST(LevelTool, GenerateWritesTheSameLevelsEachTimeAndCheckAcceptsThem) {
    TestSupport::TempFolder folder("generate");
    // The first batch is generated inside this copy, so content.json can list its files by
    // relative path for check.
    const auto content = folder.path() / "content";
    std::filesystem::copy(STACKSIEGE_CONTENT_DIR, content,
                          std::filesystem::copy_options::recursive);
    // The arguments shared by both runs; each run adds its own --out, so the output folder is the
    // one thing that differs.
    const std::vector<std::string> args = {"generate", "--count",      "4",     "--seed",
                                           "5",        "--difficulty", "10..40"};
    auto first = args;
    first.insert(first.end(), {"--out", (content / "made").string()});
    ToolRun run = RunTool(first);
    ASSERT_EQ(run.status, 0) << run.err;
    // One line is printed for each level, and --count asked for 4.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
    EXPECT_EQ(run.out.rfind("001.json  difficulty ", 0), 0u) << run.out;
    auto second = args;
    // Nothing here creates this folder beforehand, so generate has to make it. It lies outside the
    // content copy, which also shows that the levels do not depend on where they are written.
    second.insert(second.end(), {"--out", (folder.path() / "again").string()});
    run = RunTool(second);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"001.json", "002.json", "003.json", "004.json"}) {
        EXPECT_EQ(TestSupport::ReadFile(content / "made" / name),
                  TestSupport::ReadFile(folder.path() / "again" / name))
            << name;
    }

    auto provider = nlohmann::ordered_json::parse(std::ifstream(content / "content.json"));
    // check goes by this list, so replacing it limits the check to the four generated levels.
    provider["levels"] = {"made/001.json", "made/002.json", "made/003.json", "made/004.json"};
    TestSupport::WriteFile(content / "content.json", provider.dump(2));
    run = RunTool({"check", "--content", content.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// The command the content notes give for the shipped generated levels makes every one of
// them again, byte for byte, and no other.
TEST(LevelTool, TheContentNotesCommandMakesEveryShippedGeneratedLevel) {
    const std::filesystem::path content = STACKSIEGE_CONTENT_DIR;
    std::ifstream notes(content / "README.md");
    std::string line;
    // Stops at the first line that begins with the command. If the notes have none, the loop ends
    // with the file and the next check fails the test.
    while (std::getline(notes, line) && line.rfind("stacksiege-levels generate ", 0) != 0) {
    }
    ASSERT_EQ(line.rfind("stacksiege-levels generate ", 0), 0u) << "no generate command";
    // Words are split at whitespace alone, with no shell quoting, so the command in the notes must
    // not need quotes.
    std::istringstream words(line);
    std::vector<std::string> args;
    std::string word;
    // Drops the program name, since RunTool puts in its own.
    words >> word;
    while (words >> word)
        args.push_back(word);
    const auto out = std::find(args.begin(), args.end(), "--out");
    ASSERT_NE(out, args.end());
    // Makes sure --out is followed by a value before that value is read and replaced.
    ASSERT_NE(out + 1, args.end());
    // The notes give --out relative to the folder that holds the content folder. It is read here,
    // before the argument is pointed at a temporary folder so that the run cannot overwrite the
    // shipped levels.
    const std::filesystem::path shipped = content.parent_path() / *(out + 1);
    TestSupport::TempFolder folder("shipped-command");
    *(out + 1) = folder.path().string();

    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        made.push_back(entry.path().filename().string());
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        kept.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no set order, so both lists are sorted before they are
    // compared.
    std::sort(made.begin(), made.end());
    std::sort(kept.begin(), kept.end());
    // A level too many or too few stops the test here, and after it the names in kept stand for
    // both folders.
    ASSERT_EQ(made, kept);
    for (const auto& name : kept) {
        EXPECT_EQ(TestSupport::ReadFile(folder.path() / name),
                  TestSupport::ReadFile(shipped / name))
            << name;
    }
}

TEST(LevelTool, CheckStopsAtRefusedContent) {
    const ToolRun run = RunTool({"check", "--content", kFixtures + "broken_content"});
    EXPECT_EQ(run.status, 2);
    // Refused content must end the command before it reports on a level, so stdout stays empty and
    // the reason is the one line on stderr.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("content.json: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

}  // namespace
