/*
 * Checks that argument lists become a filled ProgramOptions or a refusal with one exact message,
 * and that the two number readers accept plain digits only. Accepted lists are parsed through a
 * small helper and read back field by field; refused lists sit in a table whose rows pair
 * arguments with the whole expected error text. Each test owns its error string, which the parser
 * fills on refusal and the assertions print when a parse fails unexpectedly. A second table runs
 * the decimal reader and the whole-number reader over the same text, so their differences show row
 * by row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/CommandLine.h"
#include "play/NumberText.h"

namespace {

using Game::ParseCommandLine;
using Game::ProgramOptions;

// Takes the arguments as a vector so tests can write a braced list, even an empty one. The caller
// keeps the error string, which lets ASSERT_TRUE print the reason before the test touches an empty
// optional.
std::optional<ProgramOptions> Parse(const std::vector<std::string>& args, std::string& error) {
    return ParseCommandLine(args, error);
}

// An empty list is a valid command line. The frames and seed checks test whether the optional
// holds a value, so "not given" stays distinct from a given 0.
TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    std::string error;
    auto options = Parse({}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_FALSE(options->headless);
    EXPECT_FALSE(options->help);
    EXPECT_EQ(options->driver, ProgramOptions::Driver::None);
    EXPECT_FALSE(options->contentDir);
    EXPECT_FALSE(options->dataDir);
    EXPECT_FALSE(options->frames);
    EXPECT_FALSE(options->seed);
    // Unlike the other switches here, this one starts out true; it takes "--social fail" to clear
    // it.
    EXPECT_TRUE(options->socialOk);
    EXPECT_FALSE(options->offline);
    EXPECT_FALSE(options->mute);
    EXPECT_FALSE(options->audioOut);
    EXPECT_EQ(options->ads.interstitial, Sdk::AdsOptions::Availability::Ready);
}

// One list mixes switches, which stand alone, with flags that consume the next argument, so a flag
// reading too much or too little would shift everything after it. It uses --script and --level
// because --autoplay and --daily may not be combined with them.
TEST(CommandLine, EveryFlagSetsItsField) {
    std::string error;
    auto options = Parse({"--headless",
                          "--content",
                          "c",
                          "--data-dir",
                          "d",
                          "--log",
                          "l.txt",
                          "--analytics-out",
                          "a.jsonl",
                          "--script",
                          "s.txt",
                          "--frames",
                          "120",
                          "--seed",
                          "18446744073709551615",
                          "--ads",
                          "interstitial=fail,ad-seconds=2",
                          "--offline",
                          "--social",
                          "fail",
                          "--screenshot-dir",
                          "shots",
                          "--mute",
                          "--audio-out",
                          "run.wav",
                          "--level",
                          "mine.json"},
                         error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->contentDir, std::filesystem::path("c"));
    EXPECT_EQ(options->dataDir, std::filesystem::path("d"));
    EXPECT_EQ(options->logFile, std::filesystem::path("l.txt"));
    EXPECT_EQ(options->analyticsOut, std::filesystem::path("a.jsonl"));
    EXPECT_EQ(options->driver, ProgramOptions::Driver::Script);
    EXPECT_EQ(options->scriptFile, std::filesystem::path("s.txt"));
    EXPECT_EQ(options->frames, 120);
    // This is 2^64 - 1, the largest value the seed can hold; the SeedOverflow row below refuses
    // the number one higher.
    EXPECT_EQ(options->seed, 18446744073709551615ull);
    // The single --ads value carries two comma-separated settings, so this check and the next
    // prove that both halves are read.
    EXPECT_EQ(options->ads.interstitial, Sdk::AdsOptions::Availability::Fail);
    EXPECT_DOUBLE_EQ(options->ads.adSeconds, 2);
    EXPECT_TRUE(options->offline);
    EXPECT_FALSE(options->socialOk);
    EXPECT_EQ(options->screenshotDir, std::filesystem::path("shots"));
    EXPECT_TRUE(options->mute);
    EXPECT_EQ(options->audioOut, std::filesystem::path("run.wav"));
    EXPECT_EQ(options->levelFile, std::filesystem::path("mine.json"));
}

// Zero frames is a real request: comparing the optional with 0 passes only if it holds a value, so
// an absent limit would fail here. Help counts as a successful parse in both spellings, not as a
// refusal.
TEST(CommandLine, AutoplayAndHelpAreSwitches) {
    std::string error;
    auto autoplay = Parse({"--autoplay", "--frames", "0"}, error);
    ASSERT_TRUE(autoplay) << error;
    EXPECT_EQ(autoplay->driver, ProgramOptions::Driver::Autoplay);
    EXPECT_EQ(autoplay->frames, 0);
    for (const char* help : {"--help", "-h"}) {
        auto options = Parse({help}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_TRUE(options->help);
    }
}

// The name becomes the suffix of the generated test's name, so it must be unique within the table
// and use only letters, digits and underscores.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

class CommandLineRefusal : public testing::TestWithParam<BadCommandLine> {};

// The message is compared in full, so any change to the parser's wording has to be made in the
// table too.
TEST_P(CommandLineRefusal, NamesTheFlag) {
    std::string error;
    auto options = ParseCommandLine(GetParam().args, error);
    EXPECT_FALSE(options);
    EXPECT_EQ(error, GetParam().message);
}

// The limits differ by flag. For --frames, 9223372036854775808 is 2^63, one past a signed 64-bit
// integer, and is called too large; for --seed, 18446744073709551616 is 2^64 and is reported as no
// whole number. "--headless" after --log counts as a missing value, yet "-5" after --frames
// reaches the number check. 2027-02-30 has the right shape, but that February has 28 days.
// Conflicting flags are tried in both orders because the message names them in one fixed order.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineRefusal,
    testing::Values(
        BadCommandLine{"UnknownFlag", {"--fast"}, "unknown flag '--fast' (see --help)"},
        BadCommandLine{"Positional", {"level1"}, "unexpected argument 'level1' (see --help)"},
        BadCommandLine{"MissingValueAtEnd", {"--frames"}, "--frames needs a value (N)"},
        BadCommandLine{"FlagTakenAsValue", {"--log", "--headless"}, "--log needs a value (FILE)"},
        BadCommandLine{"EmptyValue", {"--content", ""}, "--content needs a value (DIR)"},
        BadCommandLine{"FramesNotANumber",
                       {"--frames", "ten"},
                       "--frames: 'ten' is not a non-negative whole number"},
        BadCommandLine{"FramesNegative",
                       {"--frames", "-5"},
                       "--frames: '-5' is not a non-negative whole number"},
        BadCommandLine{"FramesFraction",
                       {"--frames", "1.5"},
                       "--frames: '1.5' is not a non-negative whole number"},
        BadCommandLine{"FramesTooLarge",
                       {"--frames", "9223372036854775808"},
                       "--frames: '9223372036854775808' is too large"},
        BadCommandLine{"SeedOverflow",
                       {"--seed", "18446744073709551616"},
                       "--seed: '18446744073709551616' is not a non-negative whole number"},
        BadCommandLine{"SocialValue", {"--social", "maybe"}, "--social: 'maybe' is not ok or fail"},
        BadCommandLine{"GivenTwice", {"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        BadCommandLine{"DailyNoDate",
                       {"--daily", "2027-02-30"},
                       "--daily: '2027-02-30' is not a date (YYYY-MM-DD)"},
        BadCommandLine{
            "DailyToday", {"--daily", "today"}, "--daily: 'today' is not a date (YYYY-MM-DD)"},
        BadCommandLine{"DailyThenLevel",
                       {"--daily", "2027-01-03", "--level", "a.json"},
                       "--daily and --level cannot be used together"},
        BadCommandLine{"LevelThenDaily",
                       {"--level", "a.json", "--daily", "2027-01-03"},
                       "--daily and --level cannot be used together"},
        BadCommandLine{"ScriptThenAutoplay",
                       {"--script", "s.txt", "--autoplay"},
                       "--script and --autoplay cannot be used together"},
        BadCommandLine{"AutoplayThenScript",
                       {"--autoplay", "--script", "s.txt"},
                       "--script and --autoplay cannot be used together"}),
    [](const testing::TestParamInfo<BadCommandLine>& info) { return info.param.name; });

// Only the prefix is fixed here, which leaves the wording of the rest free to change.
TEST(CommandLine, BadAdsListIsRefusedUnderItsFlag) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine({"--ads", "interstitial=sometimes"}, error));
    EXPECT_TRUE(error.starts_with("--ads: ")) << error;
}

// An empty optional means that reader must refuse the text; "0.25", for example, is a decimal but
// not a whole number.
struct NumberCase {
    const char* name;
    const char* text;
    std::optional<double> decimal;
    std::optional<std::uint64_t> whole;
};

class NumberText : public testing::TestWithParam<NumberCase> {};

// Exact comparison of doubles is sound here because the expected values, such as 0.25 and 42, have
// exact binary forms.
TEST_P(NumberText, ReadsOnlyPlainDigits) {
    EXPECT_EQ(Game::ParseNonNegativeDecimal(GetParam().text), GetParam().decimal);
    EXPECT_EQ(Game::ParseWholeNumber(GetParam().text), GetParam().whole);
}

// A point may lead or trail, but at least one digit is needed, so "3." gives 3 while "." is
// refused. Exponents, "inf", hexadecimal and leading spaces are forms the C library's strtod
// accepts, so swapping it in would break these rows.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberText,
    testing::Values(NumberCase{"Zero", "0", 0.0, 0u}, NumberCase{"Whole", "42", 42.0, 42u},
                    NumberCase{"Fraction", "0.25", 0.25, std::nullopt},
                    NumberCase{"LeadingPoint", ".5", 0.5, std::nullopt},
                    NumberCase{"TrailingPoint", "3.", 3.0, std::nullopt},
                    NumberCase{"Empty", "", std::nullopt, std::nullopt},
                    NumberCase{"LonePoint", ".", std::nullopt, std::nullopt},
                    NumberCase{"Negative", "-1", std::nullopt, std::nullopt},
                    NumberCase{"Plus", "+1", std::nullopt, std::nullopt},
                    NumberCase{"Exponent", "1e3", std::nullopt, std::nullopt},
                    NumberCase{"TwoPoints", "1.2.3", std::nullopt, std::nullopt},
                    NumberCase{"Infinity", "inf", std::nullopt, std::nullopt},
                    NumberCase{"Hexadecimal", "0x10", std::nullopt, std::nullopt},
                    NumberCase{"Space", " 1", std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

}  // namespace
