/*
 * Solves each level of the content, compares its par with the solver's line, measures difficulty
 * and framing, then plays the winning lines through the game in parallel. Findings gather in one
 * Row per level, held at the level's own index. A first pass fills the rows and queues a game job
 * for each line that can be replayed; jobRows leads from a job's number back to its row. Rows
 * print in list order, and a non-empty replay text is the sign that a row is complete. One flagged
 * row is enough to make the exit status 1, while refused content ends the command with 2 before
 * anything is solved.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "solver/Difficulty.h"
#include "solver/Framing.h"
#include "stacksiege-levels/LevelToolCommands.h"
#include "stacksiege-levels/LevelToolContent.h"
#include "stacksiege-levels/LevelToolGame.h"
#include "stacksiege-levels/LevelToolScript.h"

namespace Game {

namespace {

// Units the level starts with, on the player's tower and the enemy towers together. Null towers,
// null blocks and blocks without a starting unit add nothing.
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

// One line of the table.
struct Row {
    SolveResult solved;
    DifficultyFigures difficulty;
    double solveMilliseconds = 0;
    // What the par and framing checks found; empty when all is well.
    std::string parProblem;
    FramingResult framing;
    // The replay's outcome as the table shows it; empty until known.
    std::string replay;
    // Set by a failed solve, par, framing or replay; the closing count and the exit status rest on
    // this flag alone.
    bool problem = false;
    // Owned here because the game job holds only paths into the folder: it has to exist until the
    // run is over, and letting it go deletes the files unless Keep was called.
    std::unique_ptr<TempFolder> folder;
};

// A level file's par must be the solver's fewest moves; a level the solver cannot finish has
// none.
std::string ParProblem(const GameData::LevelInfo& level, const SolveResult& solved) {
    // Only meaningful once the winnable test below has passed.
    const auto fewest = static_cast<int>(solved.moves.size());
    // An unwinnable level without a par gives no message here; RunCheck flags such a level by
    // itself.
    if (!solved.winnable)
        return level.par ? "has a par the solver cannot confirm" : "";
    if (!level.par)
        return "has no par (the fewest moves are " + std::to_string(fewest) +
               "; `stacksiege-levels par` writes it)";
    if (*level.par != fewest)
        return "par " + std::to_string(*level.par) + " is not the fewest moves, " +
               std::to_string(fewest);
    return "";
}

// Game runs at once: one a processor, within reason.
int ParallelRuns() {
    // hardware_concurrency may return 0 when the number is unknown, and the clamp turns that into
    // one run. Sixteen processors give eight runs.
    const unsigned processors = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(processors, 1u, 8u));
}

// Prepares a folder whose game run plays the winning line from the start of level `index` and
// fails unless it ends in WIN.
GameJob ReplayJob(const std::filesystem::path& contentDir, const GameData::LevelInfo& level,
                  int index, const SolveResult& solved, float blendSpeed,
                  const TempFolder& folder) {
    // Profile, script, log and analytics all sit in this job's own folder, so games running side
    // by side do not write over each other's files.
    const auto data = folder.path() / "data";
    WriteStartingProfile(data, index);
    const auto script = folder.path() / "replay.script";
    WriteTextFile(script,
                  ReplayScript(level.sourceFile, solved.moves, PreviewSeconds(level, blendSpeed)));
    // The job copies path strings and does not keep the folder alive; the caller must hold the
    // TempFolder until the run has ended.
    return GameJob{
        {"--headless", "--content", contentDir.string(), "--data-dir", data.string(), "--log",
         (folder.path() / "debug.log").string(), "--analytics-out",
         (folder.path() / "analytics.jsonl").string(), "--seed", "1", "--script", script.string()},
        folder.path()};
}

// The first moves as winning/losing/all: "2/1/5".
std::string FirstMovesText(const DifficultyFigures& figures) {
    return std::to_string(figures.winningFirstMoves) + "/" +
           std::to_string(figures.losingFirstMoves) + "/" + std::to_string(figures.firstMoves);
}

// The winning line's figures as the table's last columns: the dead ends as a share of the
// drops along the line, the merges and the close fights.
std::string LineText(const Row& row) {
    // Six characters, the width of the "dead" column; without a winning line there is nothing to
    // measure for the last three columns.
    if (!row.solved.winnable)
        return "     -";
    std::ostringstream text;
    // Five places and the percent sign together fill the six that the header gives to "dead".
    text << std::setw(5) << DeadEndPercent(row.difficulty) << "%" << std::setw(7)
         << row.difficulty.mergesNeeded << std::setw(7) << row.difficulty.closeFights;
    return text.str();
}

void PrintHeader(std::size_t levels, const std::filesystem::path& contentDir) {
    std::cout << "Checked " << levels << " levels of " << contentDir.string() << "\n";
    // These widths have to match those in PrintRow and LineText column by column, or headings and
    // figures drift apart. setw holds for one item only, while left and right stay in force until
    // changed, hence the switches around the text columns.
    std::cout << std::left << std::setw(6) << "level" << std::setw(18) << "file" << std::right
              << std::setw(7) << "towers" << std::setw(7) << "units" << std::setw(10) << "winnable"
              << std::setw(7) << "moves" << std::setw(5) << "par" << std::setw(7) << "top y"
              << std::setw(11) << "solve ms" << std::setw(7) << "states" << std::setw(9) << "first"
              << std::setw(6) << "diff"
              << "  " << std::left << std::setw(6) << "replay" << std::right << std::setw(6)
              << "dead" << std::setw(7) << "merges" << std::setw(7) << "close" << std::endl;
}

void PrintRow(std::size_t index, const GameData::LevelInfo& level, const Row& row) {
    // The table counts levels from 1, while rows, jobs and the starting profile count from 0. A
    // failure text longer than the replay column is not cut; it pushes the last columns to the
    // right.
    std::cout << std::left << std::setw(6) << (index + 1) << std::setw(18) << level.sourceFile
              << std::right << std::setw(7) << level.enemyTowers.size() << std::setw(7)
              << UnitCount(level) << std::setw(10) << (row.solved.winnable ? "yes" : "NO")
              << std::setw(7)
              << (row.solved.winnable ? std::to_string(row.solved.moves.size()) : "-")
              << std::setw(5) << (level.par ? std::to_string(*level.par) : "-") << std::setw(7)
              << (row.solved.winnable ? std::to_string(std::lround(row.framing.highestTop)) : "-")
              << std::setw(11) << std::fixed << std::setprecision(2) << row.solveMilliseconds
              << std::setw(7) << row.difficulty.statesExplored << std::setw(9)
              << FirstMovesText(row.difficulty) << std::setw(6) << row.difficulty.score << "  "
              << std::left << std::setw(6) << row.replay << std::right << LineText(row)
              << std::endl;
    if (!row.parProblem.empty())
        std::cout << "      " << level.sourceFile << ": " << row.parProblem << std::endl;
    if (!row.framing.ok)
        std::cout << "      " << level.sourceFile << ": " << row.framing.problem << std::endl;
}

}  // namespace

int RunCheck(const LevelToolOptions& options) {
    // Made absolute because the path is also passed to the game, and it must mean the same folder
    // whatever directory the game runs in.
    const auto contentDir =
        std::filesystem::absolute(options.contentDir.value_or(ShippedContentDir()));
    auto content = LoadToolContentOrReport(contentDir);
    if (!content)
        return 2;
    const auto& levels = content->provider->Levels();
    const SolverLimits limits = LimitsFor(*content->provider);
    const float blendSpeed = PreviewBlendSpeed(*content->provider);
    const TowerTopExtents tops = MeasureTowerTops(*content->provider);
    std::error_code missing;
    // With the error_code overload a missing game gives false instead of an exception, so solving
    // and the table still go ahead.
    const bool canReplay = std::filesystem::is_regular_file(GameBinary(), missing);

    // Sized once and never grown, so the indices kept in jobRows stay right for the callbacks that
    // come later.
    std::vector<Row> rows(levels.size());
    std::vector<GameJob> jobs;
    std::vector<std::size_t> jobRows;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Row& row = rows[i];
        const auto started = std::chrono::steady_clock::now();
        // The clock covers this call alone; the difficulty and framing work below is not part of
        // the "solve ms" column.
        row.solved = SolveLevel(*levels[i], limits);
        row.solveMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        row.parProblem = ParProblem(*levels[i], row.solved);
        row.difficulty = MeasureDifficulty(*levels[i], limits);
        // Has to come after MeasureDifficulty, whose assignment replaces the whole set of figures.
        MeasureWinningLine(*levels[i], row.solved, limits, row.difficulty);
        // No line means nothing to frame or replay. The text set here makes the row printable at
        // once, and it tells a search that ran to its end from one cut off by the state limit.
        if (!row.solved.winnable) {
            row.replay = row.solved.exhausted ? "-" : "- (search stopped at the state limit)";
            row.problem = true;
            continue;
        }
        row.framing = CheckFraming(*levels[i], PlayLine(*levels[i], row.solved.moves, limits),
                                   limits.layout, tops);
        if (!row.parProblem.empty() || !row.framing.ok)
            row.problem = true;
        // Without the game each winnable level counts as a problem, since its replay could not be
        // shown to win.
        if (!canReplay) {
            row.replay = "failed: no game at " + GameBinary().string();
            row.problem = true;
            continue;
        }
        // ReplayJob throws before either list grows, so jobs and jobRows stay in step, and one
        // folder or file that cannot be written fails this row without ending the check.
        try {
            row.folder = std::make_unique<TempFolder>();
            jobs.push_back(ReplayJob(contentDir, *levels[i], static_cast<int>(i), row.solved,
                                     blendSpeed, *row.folder));
            jobRows.push_back(i);
        } catch (const std::exception& error) {
            row.replay = std::string("failed: ") + error.what();
            row.problem = true;
        }
    }

    PrintHeader(levels.size(), contentDir);
    std::size_t printed = 0;
    // Stops at the first row still waiting for its game. If rows 0 and 2 need no game and row 1
    // does, the first call prints row 0, and the call after row 1's run prints rows 1 and 2.
    const auto printReady = [&] {
        while (printed < rows.size() && !rows[printed].replay.empty()) {
            PrintRow(printed, *levels[printed], rows[printed]);
            ++printed;
        }
    };
    printReady();
    // The callback's number counts jobs, not levels, because levels without a replay have no job.
    // If level 0 is unwinnable, job 0 belongs to row 1.
    RunGames(jobs, ParallelRuns(), [&](std::size_t job, const GameRun& run) {
        Row& row = rows[jobRows[job]];
        if (run.exitStatus == 0) {
            row.replay = "won";
        } else {
            // Keep must come before the reset below, which would otherwise delete the output that
            // the message points to. The path is read before the reset for the same reason.
            row.folder->Keep();
            row.problem = true;
            row.replay = "failed: status " + std::to_string(run.exitStatus) +
                         (run.lastErrorLine.empty() ? "" : ": " + run.lastErrorLine) +
                         " (files kept in " + row.folder->path().string() + ")";
        }
        // Frees a won run's files right away instead of holding the folders of all levels until
        // the end.
        row.folder.reset();
        printReady();
    });
    printReady();

    // Scores stay in list order, unwinnable levels included. Rho is 1 when the scores rise at
    // every step of the list and -1 when they fall at every step; it is only printed and does not
    // touch the exit status.
    std::vector<int> scores;
    scores.reserve(rows.size());
    for (const Row& row : rows)
        scores.push_back(row.difficulty.score);
    std::cout << "Difficulty against the order of the list: Spearman rho " << std::fixed
              << std::setprecision(3) << RankCorrelationWithOrder(scores) << std::endl;
    const auto problems =
        std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.problem; });
    if (problems > 0) {
        std::cout
            << problems << " of " << levels.size()
            << " levels are unwinnable, failed their replay, lack their par or leave the frame"
            << std::endl;
        return 1;
    }
    std::cout << "All " << levels.size()
              << " levels are winnable, won on replay, at their par and in frame" << std::endl;
    return 0;
}

}  // namespace Game
