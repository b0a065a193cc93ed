/*
 * Checks one level reader against another: a level text that the plain reader takes must come out
 * of the full reader as the same level. TakenAlike does the comparing, by turning both results
 * into text with Describe. The parameterised cases feed it small variations of a sample level,
 * together with whether the plain reader should take them, and the last test feeds it the shipped
 * levels. A refusal by the plain reader ends the comparison before the full reader is called, so
 * the plain reader may be stricter than the full one but not more lenient.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "common/AppContentFixtures.h"
#include "data/ContentLoader.h"
#include "data/PlainLevelReader.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"

namespace {

// Every field of a level, so that two readings of one file can be compared as text.
std::string Describe(const GameData::LevelInfo& level, const std::string& tutorial) {
    std::ostringstream out;
    // Nine significant digits tell any two different 32-bit floats apart; the stream's default of
    // six could hide a small difference between the readers.
    out.precision(9);
    const auto tower = [&out](const GameData::TowerInfo& towerInfo) {
        out << "tower " << GameData::ToString(towerInfo.side) << ":";
        for (const auto& block : towerInfo.towerBlocks) {
            // Dereferenced unchecked, so Describe needs a level in which each block holds a unit.
            const auto& unit = *block->initialUnitInfo;
            out << " " << GameData::ToString(unit.unitSide) << "/"
                << static_cast<int>(unit.unitType) << "/" << unit.startingHealth;
        }
        // The line break ends a tower, so a block that moves from one tower to the next changes
        // the text.
        out << "\n";
    };
    // The sign of x is marked apart because 0 and -0 compare equal as numbers; the MinusZero case
    // depends on telling them apart.
    const auto camera = [&out](const GameData::CmCameraSettings& settings) {
        out << "camera " << settings.position.x << " " << settings.position.y << " "
            << settings.position.z << " " << settings.FieldOfView
            << (std::signbit(settings.position.x) ? " -x" : "") << "\n";
    };
    tower(*level.playerTower);
    for (const auto& enemy : level.enemyTowers)
        tower(*enemy);
    camera(*level.gameplayCameraSettings);
    camera(*level.previewCameraSettings);
    // A missing par prints as 0. That cannot be mistaken for a real par in a level the plain
    // reader took, since it refuses a par of 0.
    out << "preview " << level.showPreview << " tutorial '" << tutorial << "' scene '"
        << level.environmentSceneName << "' par " << (level.par ? *level.par : 0) << "\n";
    return out.str();
}

// The full reader's reading of a level text, or its refusal.
struct FullReading {
    std::optional<std::string> level;
    std::string refusal;
};

class PlainLevels : public testing::Test {
protected:
    PlainLevels()
        : _runtime(Engine::Runtime::Options{.contentDir = AppTest::DataFixtureContent(),
                                            .dataDir = std::nullopt},
                   AppTest::MakeStandInRegistry()) {}

    // A ContentError becomes the refusal text and leaves `level` empty; an exception of another
    // type passes through and fails the test.
    FullReading ReadFully(const std::string& text) {
        FullReading reading;
        try {
            const auto level = GameData::LoadLevelText(_runtime.templates(), "level.json", text);
            // The full reader resolves the tutorial to a template, while the plain one hands back
            // optional text beside the level. Describe therefore takes the path separately, with
            // "" standing for no tutorial on both sides.
            reading.level =
                Describe(*level, level->tutorial ? level->tutorial->path() : std::string());
        } catch (const Engine::ContentError& error) {
            reading.refusal = error.what();
        }
        return reading;
    }

    // Whether the plain reader takes `text`, after checking that whatever it takes the full
    // reader takes too, to the same level.
    bool TakenAlike(const std::string& text) {
        const auto plain = GameData::ReadPlainLevel(text);
        if (!plain)
            return false;
        const FullReading full = ReadFully(text);
        // These are EXPECT checks because gtest's ASSERT macros need a function returning void. If
        // the full reader refuses, value_or below compares with "" instead of throwing, and the
        // refusal is still reported.
        EXPECT_TRUE(full.level.has_value())
            << "the full reader refused what the plain one took: " << full.refusal;
        EXPECT_EQ(Describe(*plain->level, plain->tutorial.value_or("")), full.level.value_or(""));
        // True means that the plain reader took the text, even when the comparison above has
        // failed; that failure is already recorded.
        return true;
    }

private:
    Engine::Runtime _runtime;
};

const std::string kLevel = R"({
  "playerTower": { "side": "PLAYER", "towerBlocks": [
      { "initialUnitInfo": { "unitSide": "PLAYER", "unitType": "SOLDIER", "startingHealth": 7 } },
      { "initialUnitInfo": { "unitSide": "PLAYER", "unitType": "GIANT", "startingHealth": 12 } } ] },
  "enemyTowers": [
    { "side": "ENEMY", "towerBlocks": [
      { "initialUnitInfo": { "unitSide": "ENEMY", "unitType": "SOLDIER", "startingHealth": 5 } } ] },
    { "side": "ENEMY", "towerBlocks": [
      { "initialUnitInfo": { "unitSide": "ENEMY", "unitType": "GIANT", "startingHealth": -3 } } ] } ],
  "gameplayCameraSettings": { "position": [0, 9, -132], "FieldOfView": 10 },
  "showPreview": true,
  "previewCameraSettings": { "position": [4, 9.5, -1.25e2], "FieldOfView": 12.5 },
  "tutorial": null,
  "environmentSceneName": "",
  "par": 3
}
)";

// kLevel with the first `from` replaced by `to`.
std::string Changed(const std::string& from, const std::string& to) {
    std::string text = kLevel;
    // Finds the first match: changing "GIANT" alters the player's second unit and leaves the
    // enemy's giant alone. `from` must occur in kLevel, as replace throws std::out_of_range when
    // given npos.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

struct Variant {
    // Becomes part of the gtest test name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::string text;
    // Whether the plain reader takes it; when not, the full reader takes or refuses it.
    bool plain;
};

// Found by gtest when it prints a parameter; without it the struct would be shown as raw bytes.
void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.name;
}

class PlainLevelVariants : public PlainLevels, public testing::WithParamInterface<Variant> {};

TEST_P(PlainLevelVariants, TakesOnlyWhatTheFullReaderReadsAlike) {
    // For a variant with `plain` false this checks the plain reader's refusal alone; the full
    // reader is not run.
    EXPECT_EQ(TakenAlike(GetParam().text), GetParam().plain);
}

// A level of one unit a side, with no space and every member that may be left out left out.
const std::string kEnemyBlocks = R"("towerBlocks":[{"initialUnitInfo":{"unitSide":"ENEMY"}}])";
const std::string kPlayerTower = R"("playerTower":{"towerBlocks":[{"initialUnitInfo":{}}]})";
// Built from the two strings above, which must stay defined before it because globals in one
// source file are initialised in order. The enemy towers come first here, the reverse of kLevel.
const std::string kMinimal =
    R"({"enemyTowers":[{"side":"ENEMY",)" + kEnemyBlocks + "}]," + kPlayerTower + "}";

// Several cases sit just past a limit. 2147483648 is one more than a signed 32-bit integer holds;
// 2147483647 fits by itself, but with the other player unit's 12 the tower adds up to 2147483659.
// NulByte builds its string by length, since appending the literal "\0" would add nothing.
// Unclosed drops the last three characters of kLevel, a newline, the closing brace and a newline,
// so that just the outer object is left open.
INSTANTIATE_TEST_SUITE_P(
    LevelTexts, PlainLevelVariants,
    testing::Values(
        Variant{"AsWritten", kLevel, true}, Variant{"DefaultsAndNoSpace", kMinimal, true},
        Variant{"TabsAndCarriageReturns", Changed("\n  \"showPreview\"", "\r\n\t\"showPreview\""),
                true},
        Variant{"PlayerBlocksBeforeSide",
                Changed("\"side\": \"PLAYER\", \"towerBlocks\": [\n      { \"initialUnitInfo\": "
                        "{ \"unitSide\": \"PLAYER\", \"unitType\": \"SOLDIER\", "
                        "\"startingHealth\": 7 } },",
                        "\"towerBlocks\": [\n      { \"initialUnitInfo\": { \"unitSide\": "
                        "\"PLAYER\", \"unitType\": \"SOLDIER\", \"startingHealth\": 7 } },"),
                true},
        // A whole number is an integer in the JSON tree: minus zero is zero there.
        Variant{"MinusZero", Changed("[0, 9, -132]", "[-0, 9e0, -132.0]"), true},
        Variant{"Tutorial",
                Changed("\"tutorial\": null", "\"tutorial\": \"templates/tutorial.json\""), true},
        Variant{"Scenery",
                Changed("\"environmentSceneName\": \"\"", "\"environmentSceneName\": \"hills\""),
                true},
        // Taken by the full reader alone.
        Variant{"Escape", Changed("\"GIANT\"", "\"GI\\u0041NT\""), false},
        Variant{"RepeatedMember", Changed("\"par\": 3", "\"par\": 3, \"par\": 4"), false},
        Variant{"ByteOrderMark", "\xEF\xBB\xBF" + kLevel, false},
        Variant{
            "EnemyBlocksBeforeSide",
            R"({"enemyTowers":[{)" + kEnemyBlocks + R"(,"side":"ENEMY"}],)" + kPlayerTower + "}",
            false},
        // Refused by the full reader.
        Variant{"UnknownMember", Changed("\"par\": 3", "\"parr\": 3"), false},
        Variant{"UnitOfTheOtherSide",
                Changed("\"ENEMY\", \"unitType\": \"SOLDIER\"",
                        "\"PLAYER\", \"unitType\": \"SOLDIER\""),
                false},
        Variant{"UnknownType", Changed("\"GIANT\"", "\"giant\""), false},
        Variant{"HealthWithAFraction", Changed("\"startingHealth\": 7", "\"startingHealth\": 7.0"),
                false},
        Variant{"HealthPast32Bits",
                Changed("\"startingHealth\": 7", "\"startingHealth\": 2147483648"), false},
        Variant{"HealthAddingUpPast32Bits",
                Changed("\"startingHealth\": 7", "\"startingHealth\": 2147483647"), false},
        Variant{"LeadingZero", Changed("\"startingHealth\": 7", "\"startingHealth\": 07"), false},
        Variant{"NumberPastADouble", Changed("9.5", "9e999"), false},
        Variant{"CoordinatePastTheContentRange", Changed("9.5", "1000000.5"), false},
        Variant{"FieldOfViewOfAHalfTurn", Changed("12.5", "180"), false},
        Variant{"TwoCoordinates", Changed("[4, 9.5, -1.25e2]", "[4, 9.5]"), false},
        Variant{"FourCoordinates", Changed("[4, 9.5, -1.25e2]", "[4, 9.5, 1, 2]"), false},
        Variant{"NoEnemyTower", R"({"enemyTowers":[],)" + kPlayerTower + "}", false},
        Variant{"EmptyBlock",
                Changed("{ \"initialUnitInfo\": { \"unitSide\": \"PLAYER\", "
                        "\"unitType\": \"SOLDIER\", \"startingHealth\": 7 } }",
                        "{ \"initialUnitInfo\": null }"),
                false},
        Variant{"ParOfNoMoves", Changed("\"par\": 3", "\"par\": 0"), false},
        Variant{"EmptyTutorial", Changed("\"tutorial\": null", "\"tutorial\": \"\""), false},
        Variant{"ControlCharacterInAName", Changed("\"GIANT\"", "\"GI\tANT\""), false},
        Variant{"NulByte", kLevel + std::string(1, '\0'), false},
        Variant{"TextAfterTheLevel", kLevel + "{}", false},
        Variant{"Unclosed", kLevel.substr(0, kLevel.size() - 3), false}),
    [](const testing::TestParamInfo<Variant>& info) { return info.param.name; });

// The start reads every shipped level as plain text. Their tutorials and scenery are the shipped
// game's templates, which this registry does not know, so they are left out of the comparison.
TEST_F(PlainLevels, TakesEveryShippedLevelAlike) {
    const std::filesystem::path content = STACKSIEGE_CONTENT_DIR;
    std::ifstream list(content / "content.json");
    const auto provider = nlohmann::json::parse(list);
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_GE(provider.at("levels").size(), 1u);
    for (const auto& name : provider.at("levels")) {
        // Binary mode keeps the line endings as they are stored, so the reader sees the file's own
        // bytes.
        std::ifstream file(content / name.get<std::string>(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The replacement is null and not "", because an empty tutorial path is refused, as the
        // EmptyTutorial case shows.
        text =
            std::regex_replace(text, std::regex(R"("tutorial": *"[^"]*")"), R"("tutorial": null)");
        // An empty scene name is accepted, as in kLevel, so here the quotes stay and the name
        // goes.
        text = std::regex_replace(text, std::regex(R"("environmentSceneName": *"[^"]*")"),
                                  R"("environmentSceneName": "")");
        EXPECT_TRUE(TakenAlike(text)) << name;
    }
}

}  // namespace
