/*
 * Writes a series of generated levels into a folder, or the level of one day to a file or standard
 * output. For a series, GenerateLevels gets a filter that turns down levels out of frame and a
 * callback that writes each level and prints its figures before the next arrives. Write failures
 * travel as exceptions up to the command, which reports them and returns 1.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "data/CalendarDate.h"
#include "solver/DailyLevel.h"
#include "solver/Framing.h"
#include "solver/LevelGenerator.h"
#include "stacksiege-levels/LevelToolCommands.h"
#include "stacksiege-levels/LevelToolContent.h"
#include "stacksiege-levels/LevelToolGame.h"

namespace Game {

namespace {

// 001.json, ..., 999.json, 1000.json: at least three digits.
std::string FileName(int number) {
    // Room for any int with its sign, the extension and the closing zero.
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", number);
    return name;
}

}  // namespace

int RunGenerate(const LevelToolOptions& options) {
    const auto contentDir =
        std::filesystem::absolute(options.contentDir.value_or(ShippedContentDir()));
    auto content = LoadToolContentOrReport(contentDir);
    if (!content)
        return 2;
    // A folder that already exists is fine: create_directories returns false for it without
    // setting the error, so its return value is not used. The directory test below has the last
    // word.
    std::error_code made;
    std::filesystem::create_directories(options.outFile, made);
    if (made || !std::filesystem::is_directory(options.outFile)) {
        std::cerr << "stacksiege-levels: --out: cannot make the folder '"
                  << options.outFile.string() << "'" << std::endl;
        return 1;
    }

    GeneratorOptions generator;
    generator.count = options.count;
    generator.seed = options.seed;
    generator.difficultyFrom = options.difficultyFrom;
    generator.difficultyTo = options.difficultyTo;
    generator.limits = LimitsFor(*content->provider);
    const TowerTopExtents tops = MeasureTowerTops(*content->provider);
    const SolverLayout layout = generator.limits.layout;
    // Captures by reference, so tops and layout must outlive the GenerateLevels call; as locals of
    // this function they do.
    generator.accept = [&tops, &layout](const GameData::LevelInfo& level, const LineResult& line) {
        return CheckFraming(level, line, layout, tops).ok;
    };

    const auto started = std::chrono::steady_clock::now();
    try {
        // The index starts at 0 and file names at 1. Inside the callback `made` is the generated
        // level and hides the error code above. Levels already written stay in the folder when a
        // later one fails.
        GenerateLevels(generator, [&options, &generator](int index, const GeneratedLevel& made) {
            const std::string name = FileName(index + 1);
            WriteTextFile(options.outFile / name, RenderLevelFile(made.plan));
            // A copy, because the generated level is const and the figures of the winning line are
            // still to be added. The level is rebuilt from its plan and solved here to have a line
            // to measure.
            DifficultyFigures figures = made.figures;
            const auto level = LevelOfPlan(made.plan);
            MeasureWinningLine(*level, SolveLevel(*level, generator.limits), generator.limits,
                               figures);
            std::cout << name << "  difficulty " << figures.score << "  par " << figures.par
                      << "  towers " << figures.enemyTowers << "  floors " << figures.enemyFloors
                      << "  units " << figures.playerUnits << "  first moves "
                      << figures.winningFirstMoves << " win, " << figures.losingFirstMoves
                      << " lose of " << figures.firstMoves << "  states " << figures.statesExplored
                      << "  dead ends " << figures.deadEndDrops << " of " << figures.lineDrops
                      << " drops  merges " << figures.mergesNeeded << "  close fights "
                      << figures.closeFights << std::endl;
        });
    } catch (const std::exception& error) {
        std::cerr << "stacksiege-levels: generate: " << error.what() << std::endl;
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Goes to standard error so that standard output holds nothing but one line per level.
    std::cerr << "Generated " << options.count << " levels in " << seconds << " s" << std::endl;
    return 0;
}

int RunDaily(const LevelToolOptions& options) {
    const auto date = GameData::ParseCalendarDate(options.dailyDate);
    if (!date) {
        std::cerr << "stacksiege-levels: daily: '" << options.dailyDate
                  << "' is not a date (YYYY-MM-DD)" << std::endl;
        return 2;
    }
    const std::string text = DailyLevelText(*date);
    // Without --out the text goes to standard output with nothing added, not even a newline, so
    // that redirecting it gives the level text alone.
    if (options.outFile.empty()) {
        std::cout << text;
        return 0;
    }
    try {
        // Throws when the file cannot be written, which becomes status 1; status 2 is kept for a
        // bad date.
        WriteTextFile(options.outFile, text);
    } catch (const std::exception& error) {
        std::cerr << "stacksiege-levels: daily: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace Game
