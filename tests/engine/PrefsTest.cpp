#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Prefs.h"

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
    void SetUp() override {
        _folder = fs::temp_directory_path() /
                  ("stacksiege-prefs-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }
    [[nodiscard]] fs::path File(const std::string& name) const { return _folder / name; }

    fs::path _folder;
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
    fs::create_directories(File("prefs.json.tmp"));

    testing::internal::CaptureStderr();
    prefs.Save();
    std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(ReadFile(File("prefs.json")), R"({"GameProfile":"good"})");
    EXPECT_NE(diagnostic.find("the saved settings are unchanged"), std::string::npos) << diagnostic;
    EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1);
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
                                         CorruptRow{"value_not_a_string", R"({"volume": 0.5})"},
                                         CorruptRow{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefs, InMemoryStoreNeverTouchesTheDisk) {
    Engine::PlayerPrefs prefs;
    prefs.SetString("k", "v");
    prefs.Save();
    EXPECT_EQ(prefs.GetString("k"), "v");
}

}  // namespace
