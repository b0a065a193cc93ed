/*
 * Checks every level by searching for a winning line and then playing that line in the game. The
 * solver's moves become a script, the game runs it from a prepared profile in a temporary folder,
 * and its exit status decides whether the replay counts as won. Each level gives one table row,
 * and a failure is counted without stopping the levels after it.
 */
#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "main/LevelToolCommands.h"
#include "main/LevelToolContent.h"
#include "main/LevelToolGame.h"
#include "main/LevelToolScript.h"

namespace Game {

namespace {

// Counts the blocks of both sides that start with a unit; absent towers and empty blocks add
// nothing, so a three-block tower with one unit counts 1.
int UnitCount(const GameData::LevelInfo& level) {
    int units = 0;
    const auto count = [&units](const GameData::TowerInfo* tower) {
        if (!tower)
            return;
        for (const auto& block : tower->towerBlocks) {
            if (block && block->initialUnitInfo)
                ++units;
        }
    };
    count(level.playerTower.get());
    for (const auto& tower : level.enemyTowers)
        count(tower.get());
    return units;
}

// Plays the winning line in the game, starting at level `index`; empty when it ends in WIN,
// else what went wrong.
std::string Replay(const std::filesystem::path& contentDir, const GameData::LevelInfo& level,
                   int index, const SolveResult& solved, float blendSpeed) {
    // Each replay has its own folder, so the profile, log and analytics of one level cannot affect
    // the next.
    TempFolder folder;
    const auto data = folder.path() / "data";
    WriteStartingProfile(data, index);
    const auto script = folder.path() / "replay.script";
    WriteTextFile(script,
                  ReplayScript(level.sourceFile, solved.moves, PreviewSeconds(level, blendSpeed)));
    // The fixed step of a headless run and a constant seed keep repeated replays of a line
    // comparable.
    const GameRun run = RunGame(
        {"--headless", "--content", contentDir.string(), "--data-dir", data.string(), "--log",
         (folder.path() / "debug.log").string(), "--analytics-out",
         (folder.path() / "analytics.jsonl").string(), "--seed", "1", "--script", script.string()},
        folder.path());
    if (run.exitStatus == 0)
        return "";
    // The message below names this folder, so its files have to outlast this function.
    folder.Keep();
    std::ostringstream problem;
    problem << "status " << run.exitStatus;
    if (!run.lastErrorLine.empty())
        problem << ": " << run.lastErrorLine;
    problem << " (files kept in " << folder.path().string() << ")";
    return problem.str();
}

}  // namespace

// Returns 2 when the content cannot be loaded, 1 when at least one level has a problem, and 0
// otherwise.
int RunCheck(const LevelToolOptions& options) {
    // The game receives this path as an argument, so it must not depend on the working directory.
    const auto contentDir =
        std::filesystem::absolute(options.contentDir.value_or(ShippedContentDir()));
    auto content = LoadToolContentOrReport(contentDir);
    if (!content)
        return 2;
    const auto& levels = content->provider->Levels();
    const SolverLimits limits = LimitsFor(*content->provider);
    const float blendSpeed = PreviewBlendSpeed(*content->provider);
    std::error_code missing;
    // Without the game binary the levels are still solved, but each winnable one is then reported
    // as a failed replay.
    const bool canReplay = std::filesystem::is_regular_file(GameBinary(), missing);

    std::cout << "Checked " << levels.size() << " levels of " << contentDir.string() << "\n";
    std::cout << std::left << std::setw(6) << "level" << std::setw(18) << "file" << std::right
              << std::setw(7) << "towers" << std::setw(7) << "units" << std::setw(10) << "winnable"
              << std::setw(7) << "moves" << std::setw(11) << "solve ms"
              << "  replay" << std::endl;

    int problems = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const GameData::LevelInfo& level = *levels[i];
        // The clock covers the search alone, not the replay.
        const auto started = std::chrono::steady_clock::now();
        const SolveResult solved = SolveLevel(level, limits);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - started;

        std::string replay;
        if (!solved.winnable) {
            // After a stop at the limit a win may still exist, yet the level counts as a problem
            // either way.
            replay = solved.exhausted ? "-" : "- (search stopped at the state limit)";
            ++problems;
        } else if (!canReplay) {
            replay = "failed: no game at " + GameBinary().string();
            ++problems;
        } else {
            std::string problem;
            // An exception becomes this level's failure text, so the remaining levels are still
            // checked.
            try {
                problem = Replay(contentDir, level, static_cast<int>(i), solved, blendSpeed);
            } catch (const std::exception& error) {
                problem = error.what();
            }
            if (problem.empty()) {
                replay = "won";
            } else {
                replay = "failed: " + problem;
                ++problems;
            }
        }

        // The widths repeat those of the heading row. Alignment persists in the stream, unlike
        // setw, so each row switches back to left first; endl shows the row before the next level
        // starts.
        std::cout << std::left << std::setw(6) << (i + 1) << std::setw(18) << level.sourceFile
                  << std::right << std::setw(7) << level.enemyTowers.size() << std::setw(7)
                  << UnitCount(level) << std::setw(10) << (solved.winnable ? "yes" : "NO")
                  << std::setw(7) << (solved.winnable ? std::to_string(solved.moves.size()) : "-")
                  << std::setw(11) << std::fixed << std::setprecision(2) << took.count() << "  "
                  << replay << std::endl;
    }
    // A level adds at most one problem: with one unwinnable and one failed replay among three
    // levels, this prints 2 of 3.
    if (problems > 0) {
        std::cout << problems << " of " << levels.size()
                  << " levels are unwinnable or failed their replay" << std::endl;
        return 1;
    }
    std::cout << "All " << levels.size() << " levels are winnable and won on replay" << std::endl;
    return 0;
}

}  // namespace Game
