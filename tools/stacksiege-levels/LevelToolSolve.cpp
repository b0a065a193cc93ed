/*
 * Solves one level file and prints the winning moves, one per line. The exit status is 0 with a
 * line, 1 without one and 2 when the content or level doesn't load.
 */
#include <iostream>

#include "stacksiege-levels/LevelToolCommands.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace Game {

int RunSolve(const LevelToolOptions& options) {
    auto content = LoadToolContentOrReport(options.contentDir.value_or(ShippedContentDir()));
    if (!content)
        return 2;
    const auto level = LoadLevelFileOrReport(*content, options.levelFile);
    if (!level)
        return 2;

    const SolverLimits limits = LimitsFor(*content->provider);
    const SolveResult result = SolveLevel(*level, limits);
    // Checked first, so that a level too large to solve isn't reported as having no winning line.
    if (result.tooLarge) {
        std::cout << options.levelFile.string() << ": too large to solve" << std::endl;
        return 1;
    }
    if (!result.winnable) {
        std::cout << options.levelFile.string() << ": no winning line";
        // When the search stopped early, the message is limited to the positions allowed, since a
        // line may still exist beyond them.
        if (!result.exhausted) {
            std::cout << " within " << limits.maxStates << " positions";
        }
        std::cout << std::endl;
        return 1;
    }
    for (const auto& move : result.moves)
        std::cout << move.ToString() << "\n";
    std::cout.flush();
    return 0;
}

}  // namespace Game
