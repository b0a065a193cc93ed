#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/LevelInfo.h"
#include "solver/Difficulty.h"
#include "solver/LevelSolver.h"

namespace Game {

// A generated level in whole numbers: what its file says.
struct LevelPlan {
    struct Unit {
        GameData::UnitType type = GameData::UnitType::SOLDIER;
        int health = 1;
        friend bool operator==(const Unit&, const Unit&) = default;
    };
    // Bottom first.
    std::vector<Unit> player;
    std::vector<std::vector<Unit>> enemies;
    // The gameplay camera, by how far back it stands: 0 the default, 1 and 2 further back for
    // towers that grow taller (as the hand-made levels' cameras).
    int camera = 0;
    std::string scenery;
    int par = 0;

    friend bool operator==(const LevelPlan&, const LevelPlan&) = default;
};

// The level definition of a plan, for the solver and the game.
[[nodiscard]] std::unique_ptr<GameData::LevelInfo> LevelOfPlan(const LevelPlan& plan);
// The level file of a plan, laid out as the shipped level files are; the same plan always
// gives the same bytes.
[[nodiscard]] std::string RenderLevelFile(const LevelPlan& plan);

// A level the generator kept, with what the solver found out about it.
struct GeneratedLevel {
    LevelPlan plan;
    DifficultyFigures figures;
};

struct GeneratorOptions {
    int count = 1;
    std::uint64_t seed = 1;
    // The difficulty window, 0 to 100: the levels rise from the one end to the other.
    int difficultyFrom = 0;
    int difficultyTo = 100;
    // Candidates tried for one level before the window is widened.
    int attemptsPerLevel = 4000;
    SolverLimits limits;
    // A further test a candidate must pass (the level tool's framing check); none to skip it.
    std::function<bool(const GameData::LevelInfo&, const LineResult&)> accept;
    // Scenery scenes, one per band of ten levels in turn; empty for none. The shipped run of
    // 170 levels gives every band a place of its own. The first stays the meadow: a single
    // level, such as the daily one, takes it.
    std::vector<std::string> scenery = {
        "meadow", "desert", "snow",    "autumn",   "coast", "dusk",   "jungle", "canyon", "blossom",
        "tundra", "swamp",  "savanna", "ramparts", "night", "alpine", "farm",   "volcano"};
};

// The difficulty the level at `index` of `count` aims at: a rise from `from` to `to` in which
// every fourth level is a peak and the one after it a rest.
[[nodiscard]] int TargetDifficulty(int index, int count, int from, int to);

// Generates `count` levels: candidates are built by playing a winning plan forwards (merges
// feeding fights whose enemies are sized from the merged health), proven and scored by the
// solver, kept when their difficulty is in the window, their first move is not trivial and
// they are in frame, and then improved by mutating the best of them. Integer arithmetic and a
// seeded generator only: the same options give the same levels on every machine. Called with
// each level as it is kept.
std::vector<GeneratedLevel> GenerateLevels(
    const GeneratorOptions& options,
    const std::function<void(int index, const GeneratedLevel&)>& onLevel = nullptr);

}  // namespace Game
