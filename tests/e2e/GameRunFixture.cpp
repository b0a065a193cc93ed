/*
 * Lays out a content folder and a data folder for one test, starts the game binary on them as a
 * separate process, and reads back what that process left on disk. Content comes first:
 * content.json must be in place before its level list or cooldown can be edited, and a saved
 * profile has to be written before the run that should load it. The readers parse the preferences,
 * analytics, SDK calls and debug log again on each call, so they show the files as the latest run
 * left them.
 */
#include "e2e/GameRunFixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace E2eTest {

using MainTest::ReadFile;
using MainTest::ReadLines;
using MainTest::WriteFile;

void GameRun::UseShippedContent() {
    // No overwrite option is given, so fs::copy throws on a file that is already there; a test can
    // lay down its content once.
    fs::copy(STACKSIEGE_CONTENT_DIR, content(), fs::copy_options::recursive);
}

void GameRun::UseLevels(const std::vector<std::string>& levels) {
    UseShippedContent();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& level : levels) {
        // The e2e_ prefix keeps a fixture level from colliding with a shipped level of the same
        // name: "win" becomes levels/e2e_win.json.
        const fs::path copy = content() / "levels" / ("e2e_" + level + ".json");
        // A level may be named twice, as in {"win", "win"}. Its copy then exists already and
        // copy_file would throw, so it is listed again without copying.
        if (!fs::exists(copy))
            fs::copy_file(kFixtures / "levels" / (level + ".json"), copy);
        list.push_back("levels/e2e_" + level + ".json");
    }
    auto provider = nlohmann::ordered_json::parse(ReadFile(content() / "content.json"));
    provider["levels"] = list;
    WriteFile(content() / "content.json", provider.dump(2));
}

void GameRun::SetInterstitialCooldown(double seconds) {
    auto provider = nlohmann::ordered_json::parse(ReadFile(content() / "content.json"));
    provider["settings"]["adsSettings"]["interstitialAdCooldown"] = seconds;
    WriteFile(content() / "content.json", provider.dump(2));
}

void GameRun::SaveLevelIndex(int index) {
    SaveProfileText("{\"levelIndex\":" + std::to_string(index) + ",\"userLevelAttempts\":0}");
}

// The profile is a string inside prefs.json, not a nested object, which is why SavedLevelIndex
// parses twice. The text need not be valid JSON itself.
void GameRun::SaveProfileText(const std::string& profile) {
    nlohmann::json prefs;
    prefs["GameProfile"] = profile;
    fs::create_directories(data());
    WriteFile(data() / "prefs.json", prefs.dump());
}

fs::path GameRun::WriteScript(const std::string& text) {
    fs::path file = _folder / ("script-" + std::to_string(++_scripts) + ".txt");
    WriteFile(file, text);
    return file;
}

MainTest::ProcessResult GameRun::Run(std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless",   "--content",     content().string(),
                                    "--data-dir",   data().string(), "--log",
                                    log().string(), "--seed",        "7"};
    all.insert(all.end(), args.begin(), args.end());
    // Unset, the run takes the machine's own day; an empty value counts as unset.
    return MainTest::RunProcess(STACKSIEGE_BINARY, all, {"STACKSIEGE_TODAY=" + _today});
}

MainTest::ProcessResult GameRun::RunScript(const fs::path& script, std::vector<std::string> args) {
    args.insert(args.begin(), {"--script", script.string()});
    return Run(args);
}

int GameRun::SavedLevelIndex() const {
    auto prefs = nlohmann::json::parse(ReadFile(data() / "prefs.json"));
    return nlohmann::json::parse(prefs.at("GameProfile").get<std::string>())
        .at("levelIndex")
        .get<int>();
}

Lines GameRun::LevelEvents() const {
    Lines events;
    for (const auto& line : ReadLines(data() / "analytics.jsonl")) {
        auto event = nlohmann::json::parse(line);
        std::string name = event.at("event").get<std::string>();
        if (name.starts_with("level_")) {
            // dump writes the number 1 as plain 1, which gives "level_start 1".
            events.push_back(name + " " + event.at("params").at("level").dump());
        }
    }
    return events;
}

Lines GameRun::AnalyticsEvents() const {
    Lines events;
    for (const auto& line : ReadLines(data() / "analytics.jsonl"))
        events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return events;
}

Lines GameRun::States() const {
    Lines states;
    for (const auto& line : ReadLines(log())) {
        if (line == "START" || line == "PREVIEW" || line == "ACTION" || line == "WIN" ||
            line == "GAMEOVER") {
            states.push_back(line);
        }
    }
    return states;
}

int GameRun::CountLogLines(const std::string& line) const {
    const auto lines = ReadLines(log());
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

Lines GameRun::AdsCalls() const {
    Lines calls;
    for (const auto& line : ReadLines(data() / "sdk-calls.jsonl")) {
        if (nlohmann::json::parse(line).value("sdk", "") == "ads")
            calls.push_back(line);
    }
    return calls;
}

std::string Describe(const MainTest::ProcessResult& result) {
    return "exit " + std::to_string(result.exitStatus) + "\nstderr:\n" + result.standardError;
}

}  // namespace E2eTest
