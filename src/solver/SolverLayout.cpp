/*
 * Copies tower spacing, floor heights and the play area out of the content's settings, so that a
 * search places blocks by the same numbers.
 */
#include "solver/LevelSolver.h"

namespace Game {

SolverLayout LayoutOf(const GameData::ContentProvider& provider) {
    const auto& settings = provider.Settings();
    SolverLayout layout;
    layout.towersGap = settings.GameSettings().towersGap;
    layout.floorsGap = settings.TowerSettings().FloorsGap();
    layout.firstFloorHeight = settings.TowerSettings().FirstFloorHeight();
    layout.playArea = settings.PlayArea();
    return layout;
}

SolverLimits LimitsFor(const GameData::ContentProvider& provider) {
    // The state cap, memory cap and reach keep their defaults.
    SolverLimits limits;
    limits.layout = LayoutOf(provider);
    return limits;
}

}  // namespace Game
