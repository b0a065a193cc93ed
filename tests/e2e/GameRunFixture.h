#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/MainProcess.h"

namespace E2eTest {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The fixture scripts and levels of the whole-program tests.
inline const fs::path kFixtures = fs::path(STACKSIEGE_FIXTURES_DIR) / "e2e";

// A content folder made of the shipped content (its level list replaced by fixture levels when
// asked), an empty data folder, and runs of the game on them.
class GameRun : public testing::Test {
public:
    // The shipped content with its level list replaced by these fixture levels, in order.
    void UseLevels(const std::vector<std::string>& levels);
    // The shipped content as it is.
    void UseShippedContent();
    // Changes the interstitial cooldown of the content in use.
    void SetInterstitialCooldown(double seconds);

    // Starts the game at a level index, as a saved profile would.
    void SaveLevelIndex(int index);
    // Stores this text as the saved profile.
    void SaveProfileText(const std::string& profile);

    fs::path WriteScript(const std::string& text);
    // Runs the game as if it were that day (YYYY-MM-DD) where the player is.
    void SetToday(const std::string& date) { _today = date; }

    // A headless run on this test's content and data with a fixed seed; the debug log goes to
    // log.txt so that it can be read back.
    MainTest::ProcessResult Run(std::vector<std::string> args);
    MainTest::ProcessResult RunScript(const fs::path& script, std::vector<std::string> args = {});

    [[nodiscard]] fs::path content() const { return _folder / "content"; }
    [[nodiscard]] fs::path data() const { return _folder / "data"; }
    [[nodiscard]] fs::path log() const { return _folder / "log.txt"; }

    [[nodiscard]] int SavedLevelIndex() const;
    // The analytics events written so far, as "name level" for the level events.
    [[nodiscard]] Lines LevelEvents() const;
    // Every analytics event name, in order.
    [[nodiscard]] Lines AnalyticsEvents() const;
    // The game-state names in the debug log, in order.
    [[nodiscard]] Lines States() const;
    // How many debug-log lines read exactly `line`.
    [[nodiscard]] int CountLogLines(const std::string& line) const;
    // The ads calls recorded in sdk-calls.jsonl, each as its compact JSON line.
    [[nodiscard]] Lines AdsCalls() const;

private:
    MainTest::TempFolder _folder;
    int _scripts = 0;
    std::string _today;
};

[[nodiscard]] std::string Describe(const MainTest::ProcessResult& result);

}  // namespace E2eTest
