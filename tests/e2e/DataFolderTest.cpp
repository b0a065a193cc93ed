#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/MainProcess.h"
#include "engine/storage/DataFolderLock.h"

namespace {

namespace fs = std::filesystem;
using MainTest::ProcessResult;
using MainTest::RunProcess;
using MainTest::TempFolder;

ProcessResult RunOn(const fs::path& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProcess(STACKSIEGE_BINARY, args);
}

// A second game on a data folder that a running game holds says so in one line and exits 2
// before anything runs; nothing of the first game's folder is touched.
TEST(DataFolder, SecondGameOnAHeldFolderIsRefused) {
    TempFolder data;
    Engine::DataFolderLock::Outcome outcome{};
    std::string why;
    auto held = Engine::DataFolderLock::Acquire(data.path(), outcome, why);
    ASSERT_TRUE(held) << why;

    const ProcessResult refused = RunOn(data.path());
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.standardError, "stacksiege: the data folder '" + data.path().string() +
                                         "' is in use by another running game\n");
    EXPECT_FALSE(fs::exists(data / "prefs.json"));

    held.reset();
    const ProcessResult after = RunOn(data.path());
    EXPECT_EQ(after.exitStatus, 0) << after.standardError;
    EXPECT_TRUE(fs::exists(data / "prefs.json"));
}

// A refused output file is found before the data folder is made.
TEST(DataFolder, RefusedOutputDoesNotCreateTheDataFolder) {
    TempFolder scratch;
    for (const char* flag : {"--log", "--analytics-out"}) {
        SCOPED_TRACE(flag);
        const fs::path data = scratch / (std::string("data") + flag);
        const ProcessResult result =
            RunOn(data, {flag, (scratch / "no-such-folder" / "out.txt").string()});
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1)
            << result.standardError;
        EXPECT_FALSE(fs::exists(data));
    }
}

}  // namespace
