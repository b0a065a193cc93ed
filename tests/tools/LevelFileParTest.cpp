/*
 * Checks how Game::WithPar edits the "par" member of a level's JSON text. Each row gives a text,
 * the par to set or none to remove it, and the exact text expected back, which is then parsed
 * again to see what a JSON reader finds. The last test covers input that must be refused with an
 * exception instead of edited.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "stacksiege-levels/LevelFilePar.h"

namespace {

struct ParEdit {
    std::string name;
    std::string before;
    // Empty means the par is to be taken out, not set to zero.
    std::optional<int> par;
    std::string after;
};

class LevelFilePar : public ::testing::TestWithParam<ParEdit> {};

// The par goes into the file's own layout; nothing else of the text moves.
TEST_P(LevelFilePar, SetsReplacesOrTakesOutOnlyThePar) {
    const ParEdit& row = GetParam();
    const std::string after = Game::WithPar(row.before, row.par);
    // Comparing the whole text catches lost whitespace or reordered members, which the parsed
    // check below cannot see.
    EXPECT_EQ(after, row.after);
    // parse throws on malformed text, so this also fails a row whose result is not valid JSON.
    const auto json = nlohmann::json::parse(after);
    if (row.par) {
        EXPECT_EQ(json.at("par").get<int>(), *row.par);
    } else {
        EXPECT_FALSE(json.contains("par"));
    }
}

// The commas are the delicate part: a par removed from the end takes the comma before it, one
// removed from the front the comma after it. Only a key of the outermost object counts, so the 9
// inside "tower" stays and a new par of 2 is added after it. A brace or quote inside a string must
// not be taken for structure, as in the row whose value is "}".
INSTANTIATE_TEST_SUITE_P(
    Edits, LevelFilePar,
    ::testing::Values(
        ParEdit{"AddedAsTheLastMember",
                "{\n  \"showPreview\": false,\n  \"environmentSceneName\": \"snow\"\n}\n", 4,
                "{\n  \"showPreview\": false,\n  \"environmentSceneName\": \"snow\",\n  \"par\": "
                "4\n}\n"},
        ParEdit{"ReplacedInPlace", "{ \"par\": 12, \"showPreview\": false }", 3,
                "{ \"par\": 3, \"showPreview\": false }"},
        ParEdit{"NestedParIsNotTheLevels", "{\n  \"tower\": { \"par\": 9, \"x\": \"par\" }\n}", 2,
                "{\n  \"tower\": { \"par\": 9, \"x\": \"par\" },\n  \"par\": 2\n}"},
        ParEdit{"TakenOutWithItsComma", "{\n  \"showPreview\": false,\n  \"par\": 5\n}\n",
                std::nullopt, "{\n  \"showPreview\": false\n}\n"},
        ParEdit{"TakenOutAsTheFirstMember", "{ \"par\": 5, \"showPreview\": false }", std::nullopt,
                "{ \"showPreview\": false }"},
        ParEdit{"NothingToTakeOut", "{ \"showPreview\": false }", std::nullopt,
                "{ \"showPreview\": false }"},
        ParEdit{"EmptyObject", "{}", 1, "{\n  \"par\": 1}"},
        // The key as the parser reads it, however it is spelt.
        ParEdit{"EscapedKeyReplaced", "{ \"p\\u0061r\": 12, \"showPreview\": false }", 3,
                "{ \"p\\u0061r\": 3, \"showPreview\": false }"},
        ParEdit{"EscapedKeyTakenOut", "{ \"showPreview\": false, \"p\\u0061r\": 12 }", std::nullopt,
                "{ \"showPreview\": false }"},
        ParEdit{"KeyWithAnEscapedQuoteBeforeIt", "{ \"a\\\"\": \"}\", \"par\": 1 }", 2,
                "{ \"a\\\"\": \"}\", \"par\": 2 }"},
        // The parser keeps the last of a repeated key; what is written holds the par once.
        ParEdit{"RepeatedKeyKeptOnce", "{ \"par\": 5, \"x\": 1, \"par\": 6 }", 3,
                "{ \"x\": 1, \"par\": 3 }"},
        ParEdit{"RepeatedKeyAllTakenOut", "{ \"par\": 5, \"x\": 1, \"par\": 6 }", std::nullopt,
                "{ \"x\": 1 }"}),
    [](const ::testing::TestParamInfo<ParEdit>& info) { return info.param.name; });

TEST(LevelFilePar, RefusesATextThatIsNotOneObject) {
    using namespace std::string_literals;
    // In turn: an array at the top level, an object cut off before its value, and a second object
    // after the first.
    EXPECT_THROW((void)Game::WithPar("[1, 2]", 3), std::runtime_error);
    EXPECT_THROW((void)Game::WithPar("{ \"par\": ", 3), std::runtime_error);
    EXPECT_THROW((void)Game::WithPar("{ \"x\": 1 } {}", 3), std::runtime_error);
    // The game's parser stops at a NUL byte: a par written after one would never be read.
    EXPECT_THROW((void)Game::WithPar("{ \"x\": 1 }\0 junk"s, 3), std::runtime_error);
    // The s suffix keeps the bytes after the NUL, where a plain literal would end the string
    // there. Here the NUL is inside the object and the par is to be removed, so removal has to
    // refuse such text too.
    EXPECT_THROW((void)Game::WithPar("{ \"x\": 1 \0, \"par\": 2 }"s, std::nullopt),
                 std::runtime_error);
}

}  // namespace
