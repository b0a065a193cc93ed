/*
 * Solves each level of the content folder and stores the number of moves in its winning line as
 * the par in the level's own file. A level that can't be read, changed or won is reported and
 * counted, and the run goes on to the next. The exit status is 2 when the content doesn't load, 1
 * when some level had a problem and 0 otherwise.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "stacksiege-levels/LevelFilePar.h"
#include "stacksiege-levels/LevelToolCommands.h"
#include "stacksiege-levels/LevelToolContent.h"
#include "stacksiege-levels/LevelToolGame.h"

namespace Game {

namespace {

std::string ReadText(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are, so line endings take no part in the comparison or
    // the rewrite.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes beside the file and renames over it, so a level file is never left half written.
void ReplaceText(const std::filesystem::path& file, const std::string& text) {
    // The temporary file sits in the same folder, which keeps the rename within one filesystem.
    auto temporary = file;
    temporary += ".par-new";
    WriteTextFile(temporary, text);
    std::filesystem::rename(temporary, file);
}

}  // namespace

int RunPar(const LevelToolOptions& options) {
    const auto contentDir =
        std::filesystem::absolute(options.contentDir.value_or(ShippedContentDir()));
    auto content = LoadToolContentOrReport(contentDir);
    if (!content)
        return 2;
    const SolverLimits limits = LimitsFor(*content->provider);
    int problems = 0;
    for (const auto& level : content->provider->Levels()) {
        const SolveResult solved = SolveLevel(*level, limits);
        // A winning line of 7 moves gives par 7; a level without one passes nullopt on to WithPar.
        const std::optional<int> par =
            solved.winnable ? std::optional<int>(static_cast<int>(solved.moves.size()))
                            : std::nullopt;
        const auto file = contentDir / level->sourceFile;
        try {
            const std::string before = ReadText(file);
            const std::string after = WithPar(before, par);
            // A file whose par is already right isn't touched, so its modification time stays.
            if (after != before)
                ReplaceText(file, after);
        } catch (const std::exception& error) {
            std::cerr << level->sourceFile << ": " << error.what() << std::endl;
            ++problems;
            continue;
        }
        if (par) {
            std::cout << level->sourceFile << ": par " << *par << std::endl;
        } else {
            std::cout << level->sourceFile << ": no par ("
                      << (solved.exhausted ? "no winning line" : "the search stopped at its limit")
                      << ")" << std::endl;
            // Having no par counts as a problem even though the file itself was handled without
            // error.
            ++problems;
        }
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace Game
