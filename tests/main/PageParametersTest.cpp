/*
 * Checks both directions between a web page's start data and the command line: PageArguments turns
 * URL parameters into flags, and PageErrorLine puts error lines back into the terms of the URL. A
 * table compares whole argument lists. The refusal test then sends a start through PageArguments
 * and ParseCommandLine and hands the resulting error to PageErrorLine with that same start, which
 * supplies the names to put back. The last test feeds hand-written lines straight to
 * PageErrorLine.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "main/CommandLine.h"
#include "main/PageParameters.h"

namespace {

using Game::PageArguments;
using Game::PageErrorLine;
using Game::PageStart;
using Lines = std::vector<std::string>;

// Parameters are a list of pairs, not a map, so their order and any repeats survive. The fixed
// folder and script path are the ones that reappear in the expected arguments and error lines.
PageStart Start(std::vector<std::pair<std::string, std::string>> parameters, bool online = true) {
    return {.parameters = std::move(parameters),
            .online = online,
            .contentFolder = "/content",
            .scriptFile = "/page/script.txt"};
}

struct ArgumentsRow {
    const char* name;
    PageStart start;
    Lines args;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// row type. Without it, a failing row would be printed as raw bytes.
void PrintTo(const ArgumentsRow& row, std::ostream* out) {
    *out << row.name;
}

class PageArgumentsTable : public testing::TestWithParam<ArgumentsRow> {};

TEST_P(PageArgumentsTable, MirrorsTheCommandLine) {
    EXPECT_EQ(PageArguments(GetParam().start), GetParam().args);
}

// The script row shows a value being replaced: the link says tests/win.script, but the argument is
// the local /page/script.txt. Offline has two sources, the parameter with its empty value dropped
// and a device without a connection, and both give the bare switch. Repeated parameters are passed
// on unmerged, which leaves the refusal to the parser.
INSTANTIATE_TEST_SUITE_P(
    PageParameters, PageArgumentsTable,
    testing::Values(
        ArgumentsRow{"none", Start({}), {"--content", "/content"}},
        ArgumentsRow{
            "flags_in_order",
            Start({{"seed", "7"}, {"ads", "rewarded=none"}, {"social", "fail"}}),
            {"--content", "/content", "--seed", "7", "--ads", "rewarded=none", "--social", "fail"}},
        ArgumentsRow{"script_is_the_fetched_file",
                     Start({{"script", "tests/win.script"}}),
                     {"--content", "/content", "--script", "/page/script.txt"}},
        ArgumentsRow{"shared_level_is_its_file",
                     Start({{"seed", "3"}, {"#level", "/page/level.json"}}),
                     {"--content", "/content", "--seed", "3", "--level", "/page/level.json"}},
        // ?content is the page's own: the content is already fetched into the folder.
        ArgumentsRow{"content_and_unknown_are_not_flags",
                     Start({{"content", "mylevels/"}, {"utm_source", "x"}}),
                     {"--content", "/content"}},
        ArgumentsRow{
            "offline_parameter", Start({{"offline", ""}}), {"--content", "/content", "--offline"}},
        ArgumentsRow{"offline_device", Start({}, false), {"--content", "/content", "--offline"}},
        ArgumentsRow{"daily_of_a_day",
                     Start({{"daily", "2027-01-03"}}),
                     {"--content", "/content", "--daily", "2027-01-03"}},
        ArgumentsRow{"twice_stays_twice",
                     Start({{"seed", "1"}, {"seed", "2"}}),
                     {"--content", "/content", "--seed", "1", "--seed", "2"}}),
    [](const testing::TestParamInfo<ArgumentsRow>& info) { return std::string(info.param.name); });

// A bad value reaches the command line's own check, and its line names the URL parameter.
TEST(PageParameters, RefusalsNameTheParameter) {
    // Both values are bad, but the error names only the seed. The program's prefix in front of the
    // flag is kept while "--seed" turns into "?seed".
    const PageStart start = Start({{"seed", "abc"}, {"social", "maybe"}});
    std::string error;
    EXPECT_FALSE(Game::ParseCommandLine(PageArguments(start), error));
    EXPECT_EQ(PageErrorLine("stacksiege: " + error, start),
              "stacksiege: ?seed: 'abc' is not a non-negative whole number");

    std::string twice;
    const PageStart repeated = Start({{"seed", "1"}, {"seed", "2"}});
    EXPECT_FALSE(Game::ParseCommandLine(PageArguments(repeated), twice));
    EXPECT_EQ(PageErrorLine(twice, repeated), "?seed is given twice");

    std::string both;
    // The shared level comes from the link's fragment, so its flag turns back into "#level"
    // without a question mark, while --daily becomes "?daily".
    const PageStart dailyAndShared =
        Start({{"daily", "2027-01-03"}, {"#level", "/page/level.json"}});
    EXPECT_FALSE(Game::ParseCommandLine(PageArguments(dailyAndShared), both));
    EXPECT_EQ(PageErrorLine(both, dailyAndShared), "?daily and #level cannot be used together");
}

TEST(PageParameters, ErrorLinesNameTheFetchedUrls) {
    // The local paths are swapped for what the link named, and the rest, such as the line number
    // 3, is untouched. With no content parameter, the folder reads as "content/".
    const PageStart start = Start({{"script", "tests/bad.script"}, {"content", "mylevels/"}});
    EXPECT_EQ(PageErrorLine("/page/script.txt:3: unknown command 'jump'", start),
              "tests/bad.script:3: unknown command 'jump'");
    EXPECT_EQ(PageErrorLine("content.json: $: file not found in /content", start),
              "content.json: $: file not found in mylevels/");
    EXPECT_EQ(PageErrorLine("content.json: $: file not found in /content", Start({})),
              "content.json: $: file not found in content/");
    // What a link names stays on the line it is put in, wherever the page's path stood.
    const PageStart broken = Start({{"script", "a\nb"}, {"content", "c\rd/"}});
    // Two replacements meet in one path: "/content" becomes the content value and
    // "/page/script.txt" the script value. The carriage return and newline inside them come out as
    // the two-character escapes \r and \n, so the message remains a single line.
    EXPECT_EQ(PageErrorLine("?seed: '/content/page/script.txt' is too large", broken),
              "?seed: 'c\\rd/a\\nb' is too large");
    // A shared level's refusal names the link's fragment, not the file the page wrote.
    const PageStart shared = Start({{"#level", "/page/level.json"}});
    EXPECT_EQ(
        PageErrorLine("/page/level.json: $.enemyTowers: must hold at least one tower", shared),
        "#level: $.enemyTowers: must hold at least one tower");
    // A line naming neither is left as it is.
    EXPECT_EQ(PageErrorLine("levels/001.json: $.tutorial: file not found", start),
              "levels/001.json: $.tutorial: file not found");
}

}  // namespace
