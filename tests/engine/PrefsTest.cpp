#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TestFiles.h"
#include "engine/EngineTestSupport.h"
#include "engine/objects/Runtime.h"
#include "engine/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh data folder per test.
class PlayerPrefsFolder : public testing::Test {
protected:
    [[nodiscard]] fs::path File(const std::string& name) const { return _temp / name; }

    TestSupport::TempFolder _temp{"prefs"};
    const fs::path _folder = _temp.path();
};

TEST_F(PlayerPrefsFolder, SavedValuesComeBackInTheNextRun) {
    {
        Engine::PlayerPrefs prefs(_folder);
        prefs.SetString("GameProfile", R"({"levelIndex":3})");
        prefs.SetString("volume", "0.5");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
        prefs.Save();
    }
    EXPECT_EQ(ReadFile(File("prefs.json")),
              R"({"GameProfile":"{\"levelIndex\":3}","volume":"0.5"})");
    Engine::PlayerPrefs again(_folder);
    EXPECT_EQ(again.GetString("GameProfile"), R"({"levelIndex":3})");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetString("gone", "fallback"), "fallback");
    EXPECT_FALSE(fs::exists(File("prefs.json.tmp")));
}

TEST_F(PlayerPrefsFolder, NothingReachesTheDiskWithoutSave) {
    {
        Engine::PlayerPrefs prefs(_folder);
        prefs.SetString("k", "v");
    }
    EXPECT_FALSE(fs::exists(File("prefs.json")));
}

TEST_F(PlayerPrefsFolder, CrashInTheMiddleOfASaveKeepsTheLastGoodStore) {
    WriteFile(File("prefs.json"), R"({"GameProfile":"good"})");
    // What a save interrupted before its rename leaves behind.
    WriteFile(File("prefs.json.tmp"), R"({"GameProfile":"ha)");

    Engine::PlayerPrefs prefs(_folder);
    EXPECT_EQ(prefs.GetString("GameProfile"), "good");
    EXPECT_FALSE(fs::exists(File("prefs.json.tmp")));
    EXPECT_FALSE(fs::exists(File("prefs.json.corrupt-1")));
}

TEST_F(PlayerPrefsFolder, FailedSaveLeavesTheLastGoodStoreAndSaysSo) {
    WriteFile(File("prefs.json"), R"({"GameProfile":"good"})");
    Engine::PlayerPrefs prefs(_folder);
    prefs.SetString("GameProfile", "newer");
    // The temporary file cannot be written where a folder of that name stands.
    fs::create_directories(File("prefs.json.tmp-" + std::to_string(::getpid()) + "-1"));

    testing::internal::CaptureStderr();
    prefs.Save();
    std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"GameProfile":"good"})");
    EXPECT_EQ(diagnostic.rfind("stacksiege: progress could not be saved: cannot write ", 0), 0u)
        << diagnostic;
    EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1);
    EXPECT_TRUE(prefs.saveRefused());
}

// A disk that keeps refusing (full, or the folder made read-only while the game runs) is told
// once, not at every save: the game saves at every level. A save kept clears it, and a later
// refusal is told again.
TEST_F(PlayerPrefsFolder, RefusedSavesAreToldOnceUntilOneIsKept) {
    Engine::PlayerPrefs prefs(_folder);
    int afterSaves = 0;
    prefs.SetAfterSave([&afterSaves] { ++afterSaves; });
    // Nothing can be renamed over a folder that holds a file.
    auto block = [this] {
        fs::remove(File("prefs.json"));
        fs::create_directories(File("prefs.json"));
        WriteFile(File("prefs.json") / "in-the-way", "");
    };
    auto unblock = [this] { fs::remove_all(File("prefs.json")); };
    auto saveAs = [&prefs](const std::string& value) {
        prefs.SetString("GameProfile", value);
        testing::internal::CaptureStderr();
        prefs.Save();
        return testing::internal::GetCapturedStderr();
    };

    block();
    const std::string first = saveAs("1");
    EXPECT_EQ(first, "stacksiege: progress could not be saved: cannot replace " +
                         File("prefs.json").string() + " (" +
                         std::make_error_code(std::errc::is_a_directory).message() + ")\n");
    EXPECT_EQ(saveAs("2") + saveAs("3"), "");
    EXPECT_TRUE(prefs.saveRefused());
    EXPECT_EQ(afterSaves, 0);

    unblock();
    EXPECT_EQ(saveAs("4"), "");
    EXPECT_FALSE(prefs.saveRefused());
    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"GameProfile":"4"})");
    EXPECT_EQ(afterSaves, 1);
    // The same text again finds the disk holding it: still a kept save, for the copy too.
    EXPECT_EQ(saveAs("4"), "");
    EXPECT_EQ(afterSaves, 2);

    block();
    EXPECT_NE(saveAs("5"), "");
    EXPECT_TRUE(prefs.saveRefused());
    unblock();
}

// A copy kept elsewhere (the page's localStorage) that refuses counts as a refused save
// until a copy is kept, whatever the disk does; it is told once as well.
TEST_F(PlayerPrefsFolder, ARefusedCopyIsToldOnceAndClearedByTheNextCopyKept) {
    Engine::PlayerPrefs prefs(_folder);
    prefs.SetAfterSave([&prefs] { prefs.CopyRefused("localStorage refused it"); });
    testing::internal::CaptureStderr();
    prefs.SetString("k", "1");
    prefs.Save();
    prefs.SetString("k", "2");
    prefs.Save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "stacksiege: progress could not be saved: localStorage refused it\n");
    EXPECT_TRUE(prefs.saveRefused());
    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"k":"2"})");

    prefs.SetAfterSave([&prefs] { prefs.CopyKept(); });
    prefs.Save();
    EXPECT_FALSE(prefs.saveRefused());
}

// Two stores on one folder (two games before the folder was locked) never share a temporary
// file, and left-overs of either are removed at the next start.
TEST_F(PlayerPrefsFolder, EverySaveWritesATemporaryFileOfItsOwn) {
    Engine::PlayerPrefs first(_folder);
    Engine::PlayerPrefs second(_folder);
    fs::create_directories(File("prefs.json.tmp-" + std::to_string(::getpid()) + "-2"));
    first.SetString("k", "first");
    first.Save();
    first.SetString("k", "first again");
    testing::internal::CaptureStderr();
    first.Save();
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    second.SetString("k", "second");
    second.Save();
    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"k":"second"})");

    WriteFile(File("prefs.json.tmp"), "old");
    WriteFile(File("prefs.json.tmp-1-1"), "half");
    Engine::PlayerPrefs next(_folder);
    EXPECT_EQ(next.GetString("k"), "second");
    for (const auto& entry : fs::directory_iterator(_folder))
        EXPECT_EQ(entry.path().filename().string().rfind("prefs.json.tmp", 0), std::string::npos)
            << entry.path();
}

// The game saves its profile at every level start, mostly unchanged. A save whose text the
// store's own prefs.json holds already leaves the file alone; a changed store, a file in
// another spelling, or a file changed or replaced since the store read or wrote it is
// written again. A written save is a new file renamed over the old one, so the inode tells.
TEST_F(PlayerPrefsFolder, SaveWritesOnlyWhatTheFileDoesNotHoldAlready) {
    struct Case {
        const char* name;
        const char* initialFile;
        std::function<void(Engine::PlayerPrefs&, const fs::path&)> between;
        bool written;
    };
    const auto keep = [](Engine::PlayerPrefs&, const fs::path&) {};
    const std::vector<Case> cases = {
        {"unchanged since it was read", R"({"k":"v"})", keep, false},
        {"unchanged since its own save", R"({"k":"v"})",
         [](Engine::PlayerPrefs& prefs, const fs::path&) {
             prefs.SetString("k", "w");
             prefs.Save();
             prefs.SetString("k", "v");
             prefs.Save();
         },
         false},
        {"a value changed", R"({"k":"v"})",
         [](Engine::PlayerPrefs& prefs, const fs::path&) { prefs.SetString("k", "w"); }, true},
        {"read in another spelling", R"({ "k" : "v" })", keep, true},
        {"edited in place to the same size", R"({"k":"v"})",
         [](Engine::PlayerPrefs&, const fs::path& file) { WriteFile(file, R"({"k":"x"})"); }, true},
        {"replaced by another file of the same text", R"({"k":"v"})",
         [](Engine::PlayerPrefs&, const fs::path& file) {
             WriteFile(file.string() + ".new", R"({"k":"v"})");
             fs::rename(file.string() + ".new", file);
         },
         true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        WriteFile(File("prefs.json"), row.initialFile);
        Engine::PlayerPrefs prefs(_folder);
        row.between(prefs, File("prefs.json"));
        struct stat before {};
        ASSERT_EQ(::stat(File("prefs.json").c_str(), &before), 0);

        prefs.Save();

        struct stat after {};
        ASSERT_EQ(::stat(File("prefs.json").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, row.written);
        EXPECT_EQ(ReadFile(File("prefs.json")), nlohmann::json(prefs.values()).dump());
    }
}

// One member that is not a string costs only that member: the others (the profile) are kept,
// and the whole file is copied aside so that nothing is lost.
TEST_F(PlayerPrefsFolder, MemberThatIsNotAStringIsSetAsideAlone) {
    const std::string text = R"({"GameProfile":"{\"levelIndex\":4}","volume":0.5})";
    WriteFile(File("prefs.json"), text);

    testing::internal::CaptureStderr();
    Engine::PlayerPrefs prefs(_folder);
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(prefs.GetString("GameProfile"), R"({"levelIndex":4})");
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(ReadFile(File("prefs.json.corrupt-1")), text);
    EXPECT_EQ(diagnostic, File("prefs.json").string() +
                              ": member \"volume\" is not a string; the file is kept as "
                              "prefs.json.corrupt-1 and the other settings are kept\n");
    prefs.Save();
    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"GameProfile":"{\"levelIndex\":4}"})");
}

// The member's name comes from the file: quoted with its line breaks and quotes escaped, the
// message stays one line.
TEST_F(PlayerPrefsFolder, MemberNamedWithALineBreakIsNamedOnOneLine) {
    WriteFile(File("prefs.json"), R"({"GameProfile":"kept","vol\nu\"me":1})");

    testing::internal::CaptureStderr();
    Engine::PlayerPrefs prefs(_folder);
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(prefs.GetString("GameProfile"), "kept");
    EXPECT_EQ(diagnostic, File("prefs.json").string() +
                              ": member \"vol\\nu\\\"me\" is not a string; the file is kept as "
                              "prefs.json.corrupt-1 and the other settings are kept\n");
}

// A prefs.json that is no regular file, or is far too large, is never read: it is unreadable
// like a broken one, kept aside, and the game starts fresh.
TEST_F(PlayerPrefsFolder, NoRegularFileOrTooLargeIsKeptAsideUnread) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, "not a regular file"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"device link", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"too large", [](const fs::path& p) { WriteFile(p, std::string(2 * 1024 * 1024, ' ')); },
         "larger than 1 MB"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        row.make(File("prefs.json"));

        testing::internal::CaptureStderr();
        Engine::PlayerPrefs prefs(_folder);
        const std::string diagnostic = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(prefs.values().empty());
        EXPECT_FALSE(fs::exists(fs::symlink_status(File("prefs.json"))));
        EXPECT_TRUE(fs::exists(fs::symlink_status(File("prefs.json.corrupt-1"))));
        EXPECT_EQ(diagnostic, File("prefs.json").string() + ": " + row.problem +
                                  "; kept aside as prefs.json.corrupt-1, starting with empty "
                                  "settings\n");
    }
}

struct CorruptRow {
    const char* name;
    const char* content;
};

class CorruptPrefs : public PlayerPrefsFolder, public testing::WithParamInterface<CorruptRow> {};

TEST_P(CorruptPrefs, IsKeptAsideUnderTheFirstFreeNameAndNeverOverwritten) {
    WriteFile(File("prefs.json"), GetParam().content);
    WriteFile(File("prefs.json.corrupt-1"), "an earlier one");

    testing::internal::CaptureStderr();
    Engine::PlayerPrefs prefs(_folder);
    std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(prefs.values().empty());
    EXPECT_FALSE(fs::exists(File("prefs.json")));
    EXPECT_EQ(ReadFile(File("prefs.json.corrupt-1")), "an earlier one");
    EXPECT_EQ(ReadFile(File("prefs.json.corrupt-2")), GetParam().content);
    EXPECT_EQ(diagnostic, File("prefs.json").string() +
                              ": not a JSON object of strings; kept aside as prefs.json.corrupt-2, "
                              "starting with empty settings\n");

    prefs.SetString("k", "v");
    prefs.Save();
    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"k":"v"})");
    EXPECT_EQ(ReadFile(File("prefs.json.corrupt-2")), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(PlayerPrefs, CorruptPrefs,
                         testing::Values(CorruptRow{"truncated", R"({"GameProfile":"{\"lev)"},
                                         CorruptRow{"not_an_object", "[1, 2]"},
                                         CorruptRow{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game loads and checks its content on a runtime with no data folder, and opens the folder
// only once the content is good: until then the store is in memory, and afterwards it is the
// folder's, with what was saved there before.
TEST_F(PlayerPrefsFolder, RuntimeOpensItsDataFolderAfterStartingWithout) {
    WriteFile(File("prefs.json"), R"({"GameProfile":"{\"levelIndex\":3}"})");
    Engine::Runtime runtime(EngineTests::TestOptions(), EngineTests::TestRegistry());
    runtime.prefs().SetString("volume", "0.5");
    runtime.prefs().Save();
    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"GameProfile":"{\"levelIndex\":3}"})");

    runtime.OpenDataFolder(_folder);
    EXPECT_EQ(runtime.options().dataDir, _folder);
    EXPECT_EQ(runtime.prefs().GetString("GameProfile"), R"({"levelIndex":3})");
    EXPECT_FALSE(runtime.prefs().HasKey("volume"));
    runtime.prefs().SetString("volume", "0.25");
    runtime.prefs().Save();
    EXPECT_EQ(ReadFile(File("prefs.json")),
              R"({"GameProfile":"{\"levelIndex\":3}","volume":"0.25"})");
}

TEST(PlayerPrefs, InMemoryStoreNeverTouchesTheDisk) {
    Engine::PlayerPrefs prefs;
    prefs.SetString("k", "v");
    prefs.Save();
    EXPECT_EQ(prefs.GetString("k"), "v");
}

}  // namespace
