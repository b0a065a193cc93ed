/*
 * Checks how script text becomes a list of commands, and the exact message given when it can't.
 * The parser returns an optional script and fills an error string that starts with the file name
 * and line, so the tests look at one or the other. Tables of cases feed the parameterized tests
 * for refusals and for turning seconds into frames. The remaining tests cover pointer targets read
 * and written back as text, scripts with no commands and a leading byte-order mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "play/Script.h"

namespace {

using Game::BlockRef;
using Game::ParsePointerTarget;
using Game::ParseScript;
using Game::PointerTarget;
using Game::ScriptCommand;
using Kind = Game::ScriptCommand::Kind;

// Comments and blank lines yield no command but still count as lines: the text has 14 lines and
// gives 12 commands. The last line ends in a carriage return, which must not become part of the
// word quit.
TEST(Script, ReadsEveryCommandWithItsLine) {
    const char* text =
        "# a win on the first level\n"
        "frames 3\n"
        "wait 0.5   # half a second\n"
        "\n"
        "press player:1\n"
        "move 10.5,-20\n"
        "release enemy:0:2\n"
        "drag player:2 enemy:1:1\n"
        "tap continue\n"
        "screenshot out/shot.png\n"
        "pause\n"
        "resume\n"
        "expect-state GAMEOVER\n"
        "quit\r\n";
    std::string error;
    auto script = ParseScript(text, "win.txt", error);
    // Stops the test here on a failure, because the script is dereferenced from now on.
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->fileName, "win.txt");
    const auto& c = script->commands;
    ASSERT_EQ(c.size(), 12u);

    EXPECT_EQ(c[0].kind, Kind::Frames);
    EXPECT_EQ(c[0].frames, 3);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Wait);
    // A wait is stored as frames, at 60 to the second: 0.5 seconds give 30.
    EXPECT_EQ(c[1].frames, 30);
    EXPECT_EQ(c[2].kind, Kind::Press);
    EXPECT_EQ(c[2].line, 5);
    // The player's tower is written as tower -1. Floors count from 1, while enemy towers count
    // from 0, so enemy:0:2 below is the second floor of the first enemy tower.
    EXPECT_EQ(c[2].from, PointerTarget(BlockRef{-1, 1}));
    EXPECT_EQ(c[3].kind, Kind::Move);
    // Commands with a single target keep it in from, even a move, which names where the pointer
    // goes.
    EXPECT_EQ(c[3].from, PointerTarget(Engine::Vector2{10.5f, -20.f}));
    EXPECT_EQ(c[4].kind, Kind::Release);
    EXPECT_EQ(c[4].from, PointerTarget(BlockRef{0, 2}));
    EXPECT_EQ(c[5].kind, Kind::Drag);
    EXPECT_EQ(c[5].from, PointerTarget(BlockRef{-1, 2}));
    // The drag fills both ends, in the order they are written.
    EXPECT_EQ(c[5].to, PointerTarget(BlockRef{1, 1}));
    EXPECT_EQ(c[6].kind, Kind::Tap);
    EXPECT_EQ(c[6].button, "continue");
    EXPECT_EQ(c[7].kind, Kind::Screenshot);
    EXPECT_EQ(c[7].file, std::filesystem::path("out/shot.png"));
    EXPECT_EQ(c[8].kind, Kind::Pause);
    EXPECT_EQ(c[9].kind, Kind::Resume);
    EXPECT_EQ(c[10].kind, Kind::ExpectState);
    EXPECT_EQ(c[10].state, GameData::GameState::GAMEOVER);
    EXPECT_EQ(c[11].kind, Kind::Quit);
    EXPECT_EQ(c[11].line, 14);
}

TEST(Script, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    std::string error;
    // The last text has no final newline and an indented comment, so neither may be needed or
    // mistaken for a command.
    for (const char* text : {"", "\n\n", "# nothing\n   # still nothing"}) {
        auto script = ParseScript(text, "empty.txt", error);
        ASSERT_TRUE(script) << error;
        EXPECT_TRUE(script->commands.empty()) << text;
    }
}

// A script that must be refused and the whole message expected for it. The name becomes part of
// the test's name, so it must be unique in the table and hold no spaces or punctuation.
struct BadScript {
    const char* name;
    const char* text;
    std::string message;
};

class ScriptRefusal : public testing::TestWithParam<BadScript> {};

TEST_P(ScriptRefusal, NamesFileAndLine) {
    std::string error;
    auto script = ParseScript(GetParam().text, "s.txt", error);
    EXPECT_FALSE(script);
    // The message is compared in full, so a change of wording in the parser, or a new button or
    // state in its lists, has to be made in the table too.
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Script, ScriptRefusal,
    testing::Values(
        BadScript{"UnknownCommand", "frames 1\njump 3\n", "s.txt:2: unknown command 'jump'"},
        BadScript{"CommandsAreCaseSensitive", "Frames 1", "s.txt:1: unknown command 'Frames'"},
        BadScript{"MissingCount", "frames", "s.txt:1: frames: missing argument N"},
        BadScript{"MissingDragTarget", "drag player:1", "s.txt:1: drag: missing argument TO"},
        BadScript{"ExtraArgument", "quit now", "s.txt:1: quit: extra argument 'now'"},
        BadScript{"ExtraAfterTarget", "press 1,2 3,4", "s.txt:1: press: extra argument '3,4'"},
        BadScript{"NegativeCount", "frames -1",
                  "s.txt:1: frames: '-1' is not a non-negative whole number"},
        BadScript{"FractionalCount", "\n\nframes 2.5",
                  "s.txt:3: frames: '2.5' is not a non-negative whole number"},
        BadScript{"NegativeTime", "wait -1", "s.txt:1: wait: '-1' is not a non-negative decimal"},
        BadScript{"TimeWithUnit", "wait 2s", "s.txt:1: wait: '2s' is not a non-negative decimal"},
        BadScript{"PlayerWithTower", "press player:0:1",
                  "s.txt:1: press: 'player:0:1' is not a block reference (player:F or "
                  "enemy:T:F)"},
        BadScript{"EnemyWithoutFloor", "press enemy:1",
                  "s.txt:1: press: 'enemy:1' is not a block reference (player:F or enemy:T:F)"},
        BadScript{"FloorZero", "move player:0",
                  "s.txt:1: move: 'player:0': the floor must be a whole number from 1"},
        BadScript{"NegativeTower", "release enemy:-1:1",
                  "s.txt:1: release: 'enemy:-1:1': the enemy tower must be a whole number "
                  "from 0"},
        BadScript{"PointWithOneCoordinate", "drag 1,2 3",
                  "s.txt:1: drag: '3' is not a block reference or a point (player:F, enemy:T:F "
                  "or X,Y)"},
        BadScript{"UnknownSide", "press ally:1",
                  "s.txt:1: press: 'ally:1' is not a block reference or a point (player:F, "
                  "enemy:T:F or X,Y)"},
        BadScript{"UnknownButton", "tap start",
                  "s.txt:1: tap: no button named 'start' (play, continue, restart, skip, "
                  "ad-close, ad-click, mute, levels, daily, retry, hint, settings, sound, music, "
                  "haptics, motion, level:N)"},
        BadScript{"UnknownState", "expect-state win",
                  "s.txt:1: expect-state: no state named 'win' (START, PREVIEW, ACTION, WIN, "
                  "GAMEOVER)"},
        BadScript{"FirstBadLineWins", "frames x\njump",
                  "s.txt:1: frames: 'x' is not a "
                  "non-negative whole number"}),
    [](const testing::TestParamInfo<BadScript>& info) { return info.param.name; });

// A wait in seconds and the frames it must take. The name again ends up in the test's name.
struct WaitCase {
    const char* name;
    double seconds;
    std::int64_t frames;
};

class WaitRounding : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitRounding, RoundsUpToWholeFrames) {
    // A part of a frame counts as a whole one: 0.017 seconds are 1.02 frames and give 2, and 12.34
    // seconds are 740.4 and give 741. A time that fills its frames exactly, such as 0.3 seconds
    // for 18, must not gain one through binary rounding.
    EXPECT_EQ(Game::WaitFrames(GetParam().seconds), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Script, WaitRounding,
    testing::Values(WaitCase{"Zero", 0, 0}, WaitCase{"OneSecond", 1, 60},
                    WaitCase{"ExactFrames", 0.05, 3}, WaitCase{"ThreeTenths", 0.3, 18},
                    WaitCase{"PartFrameRoundsUp", 0.001, 1}, WaitCase{"JustOverAFrame", 0.017, 2},
                    WaitCase{"Long", 12.34, 741}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST(PointerTargetText, RoundTripsThroughDescribe) {
    // These texts are already in the form Describe writes, which a round trip needs: coordinates
    // carry no trailing zeros, and block references name the side first.
    for (const char* text : {"player:3", "enemy:0:1", "enemy:12:40", "270,480", "-5,0.5"}) {
        std::string error;
        auto target = ParsePointerTarget(text, error);
        ASSERT_TRUE(target) << text << ": " << error;
        EXPECT_EQ(Game::Describe(*target), text);
    }
}

// A script saved as UTF-8 with a byte-order mark reads as the same script.
TEST(Script, AcceptsAByteOrderMark) {
    std::string error;
    // A hexadecimal escape takes as many hex digits as follow it. The script starts with wait
    // because w is not one; a command starting with a letter from a to f would run into the last
    // escape.
    auto script = ParseScript("\xEF\xBB\xBFwait 1\nframes 2\n", "bom.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].kind, Kind::Wait);
}

}  // namespace
