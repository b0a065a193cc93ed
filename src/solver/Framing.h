#pragma once

#include <string>

#include "data/ContentProvider.h"
#include "solver/LevelSolver.h"

namespace Engine {
class Template;
}

namespace Game {

// How far the tower tops reach above and beside the top floor, in world units, as the top
// templates draw them (roof and flag included).
struct TowerTopExtent {
    float height = 0;
    float halfWidth = 0;
};

struct TowerTopExtents {
    TowerTopExtent player;
    TowerTopExtent enemy;
};

// Measures the content's tower tops by their shapes (instances made and destroyed in the
// running engine).
[[nodiscard]] TowerTopExtents MeasureTowerTops(const GameData::ContentProvider& provider);
[[nodiscard]] TowerTopExtents MeasureTowerTops(const Engine::Template* playerTop,
                                               const Engine::Template* enemyTop);

// Whether a level's towers stay in frame: at the tallest a line lets each grow while the
// gameplay camera shows it, no tower reaches above the layout's play area (into the road map and
// the skip bar) or leaves the screen.
struct FramingResult {
    bool ok = true;
    // The highest point any tower reaches on screen, in logical pixels (smaller is higher).
    float highestTop = 0;
    // What is wrong, for the report; empty when ok.
    std::string problem;
};

[[nodiscard]] FramingResult CheckFraming(const GameData::LevelInfo& level, const LineResult& line,
                                         const SolverLayout& layout, const TowerTopExtents& tops);

}  // namespace Game
