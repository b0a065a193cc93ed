/*
 * Runs AdsOptions::Parse over two tables of comma-separated key=value lists, one of lists it
 * accepts and one of lists it refuses. An accepted list must give options in which the named keys
 * take their values and the others their defaults, and must leave the error string empty. A
 * refused list must give no options and exactly the message in its row. Rows do not depend on each
 * other, so a new case needs only a row with a name unused in its table.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sdk/SdkSetup.h"

namespace {

using Sdk::AdsOptions;
using Availability = AdsOptions::Availability;

// The fields after the list are the whole expected result, so a row also spells out the defaults
// of keys its list leaves out: "banner=ok" names no time, yet its row expects 1 and 5 seconds.
struct GoodList {
    const char* name;
    const char* list;
    Availability interstitial;
    Availability rewarded;
    bool bannerOk;
    double loadSeconds;
    double adSeconds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodList. Without it a failing row would be printed as raw bytes.
void PrintTo(const GoodList& row, std::ostream* out) {
    *out << row.name << ": " << row.list;
}

class AdsOptionsGood : public testing::TestWithParam<GoodList> {};

TEST_P(AdsOptionsGood, ParsesEveryKeyAndKeepsDefaultsForTheRest) {
    const GoodList& row = GetParam();
    // Starts non-empty so that the check for "" below shows a successful parse clearing it.
    std::string error = "stale";
    auto options = AdsOptions::Parse(row.list, error);
    // Must stop the test on failure, because the checks below dereference the optional.
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(options->interstitial, row.interstitial);
    EXPECT_EQ(options->rewarded, row.rewarded);
    EXPECT_EQ(options->bannerOk, row.bannerOk);
    EXPECT_DOUBLE_EQ(options->loadSeconds, row.loadSeconds);
    EXPECT_DOUBLE_EQ(options->adSeconds, row.adSeconds);
}

// Zero, ".25" and "4." all pass as times. The last argument builds the test names, which
// GoogleTest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, AdsOptionsGood,
    testing::Values(
        GoodList{"Empty", "", Availability::Ready, Availability::Ready, true, 1, 5},
        GoodList{"InterstitialNone", "interstitial=none", Availability::None, Availability::Ready,
                 true, 1, 5},
        GoodList{"EveryKey",
                 "interstitial=fail,rewarded=none,banner=fail,load-seconds=0.5,ad-seconds=2",
                 Availability::Fail, Availability::None, false, 0.5, 2},
        GoodList{"AnyOrder", "ad-seconds=3,rewarded=fail,interstitial=ready", Availability::Ready,
                 Availability::Fail, true, 1, 3},
        GoodList{"ZeroSeconds", "load-seconds=0,ad-seconds=0.0", Availability::Ready,
                 Availability::Ready, true, 0, 0},
        GoodList{"PointForms", "load-seconds=.25,ad-seconds=4.", Availability::Ready,
                 Availability::Ready, true, 0.25, 4},
        GoodList{"BannerOk", "banner=ok", Availability::Ready, Availability::Ready, true, 1, 5}),
    [](const testing::TestParamInfo<GoodList>& info) { return std::string(info.param.name); });

struct BadList {
    const char* name;
    const char* list;
    const char* error;
};

void PrintTo(const BadList& row, std::ostream* out) {
    *out << row.name << ": " << row.list;
}

class AdsOptionsBad : public testing::TestWithParam<BadList> {};

TEST_P(AdsOptionsBad, IsRefusedWithAMessageNamingTheItem) {
    const BadList& row = GetParam();
    std::string error;
    EXPECT_FALSE(AdsOptions::Parse(row.list, error).has_value());
    // Compared as a whole, so a change of wording in a message must be matched in the table.
    EXPECT_EQ(error, row.error);
}

// Keys are case-sensitive, and a time is refused with a minus sign, an exponent, a space or a
// second point. The line breaks in the lists are real ones, while the messages must show them as a
// backslash and an n, so the message stays on one line.
INSTANTIATE_TEST_SUITE_P(
    Lists, AdsOptionsBad,
    testing::Values(
        BadList{"UnknownKey", "foo=1", "unknown key \"foo\" in --ads"},
        BadList{"KeyCaseMatters", "Banner=ok", "unknown key \"Banner\" in --ads"},
        BadList{"MissingEquals", "interstitial", "missing \"=\" in \"interstitial\" in --ads"},
        BadList{"BadAvailability", "rewarded=maybe",
                "bad value \"maybe\" for \"rewarded\" in --ads (expected ready, none or fail)"},
        BadList{"EmptyValue", "interstitial=",
                "bad value \"\" for \"interstitial\" in --ads (expected ready, none or fail)"},
        BadList{"BadBanner", "banner=ready",
                "bad value \"ready\" for \"banner\" in --ads (expected ok or fail)"},
        BadList{"NegativeSeconds", "load-seconds=-1",
                "bad value \"-1\" for \"load-seconds\" in --ads (expected a non-negative decimal)"},
        BadList{"ExponentSeconds", "ad-seconds=1e3",
                "bad value \"1e3\" for \"ad-seconds\" in --ads (expected a non-negative decimal)"},
        BadList{"NotANumber", "ad-seconds=nan",
                "bad value \"nan\" for \"ad-seconds\" in --ads (expected a non-negative decimal)"},
        BadList{"TwoPoints", "load-seconds=1.2.3",
                "bad value \"1.2.3\" for \"load-seconds\" in --ads (expected a non-negative "
                "decimal)"},
        BadList{"SpaceInValue", "ad-seconds= 2",
                "bad value \" 2\" for \"ad-seconds\" in --ads (expected a non-negative decimal)"},
        BadList{"DuplicateKey", "banner=ok,banner=fail", "duplicate key \"banner\" in --ads"},
        BadList{"TrailingComma", "banner=ok,", "empty item in --ads \"banner=ok,\""},
        // Found by fuzzing the command line: the item was quoted as it was, line break and all.
        BadList{"LineBreakInItem", "intersti\n", "missing \"=\" in \"intersti\\n\" in --ads"},
        BadList{"LineBreakInKey", "banner\n=ok", "unknown key \"banner\\n\" in --ads"},
        BadList{"LaterItemIsChecked", "interstitial=none,rewarded=nope",
                "bad value \"nope\" for \"rewarded\" in --ads (expected ready, none or fail)"}),
    [](const testing::TestParamInfo<BadList>& info) { return std::string(info.param.name); });

}  // namespace
