#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/LevelInfo.h"
#include "solver/LevelSolver.h"

namespace Game {

// What the solver finds out about a level, the figures its difficulty is made of. Every
// figure is a whole number, so that the score comes out the same on every machine.
struct DifficultyFigures {
    bool winnable = false;
    // The fewest moves of a winning line.
    int par = 0;
    int enemyTowers = 0;
    // Floors of all enemy towers together, and the player's units.
    int enemyFloors = 0;
    int playerUnits = 0;
    // The drops the player can make at the start (merges and fights within reach), those of
    // them from which the level can still be won, and those that lose a fight at once.
    int firstMoves = 0;
    int winningFirstMoves = 0;
    int losingFirstMoves = 0;
    // Positions the search saw before it found the shortest line, and their base-2 logarithm
    // rounded up: how much the search branches.
    std::int64_t statesExplored = 0;
    int searchBits = 0;
    // Along the solver's winning line, before each of its moves: the drops the rules allow
    // there and those after which no winning line is left (a lost fight, or a position that
    // cannot be won any more), and the positions with at least one such dead end. How
    // unforgiving a careless move is on the way.
    int lineDrops = 0;
    int deadEndDrops = 0;
    int positionsWithDeadEnds = 0;
    // Merges in the shortest winning line, and its fights won with health equal to the enemy's:
    // one health point less and the fight, and the level, were lost.
    int mergesNeeded = 0;
    int closeFights = 0;
    // The single score, 0 to 100, fitted to the hand-made levels' order.
    int score = 0;
};

// Solves the level and each of its first moves and scores it; the level's own solution goes
// to `solved` when asked for.
[[nodiscard]] DifficultyFigures MeasureDifficulty(const GameData::LevelInfo& level,
                                                  const SolverLimits& limits = {},
                                                  SolveResult* solved = nullptr);

// The figures of a solved level without its first moves (the score needs none of them).
[[nodiscard]] DifficultyFigures FiguresOfSolution(const GameData::LevelInfo& level,
                                                  const SolveResult& solved);
// Adds the first moves' figures: one solve from each drop the player can make at the start.
void MeasureFirstMoves(const GameData::LevelInfo& level, const SolverLimits& limits,
                       DifficultyFigures& figures);

// Asked before each first move's solve with the figures so far (every first move and those
// that lose at once counted, the winning ones as far as solved) and the first moves still to
// solve; true when those can no longer change what the caller wants to know.
using FirstMovesSettled = std::function<bool(const DifficultyFigures&, int unsolved)>;
// MeasureFirstMoves, stopped as soon as `settled` says so: false then, with the figures as far
// as they got.
bool MeasureFirstMoves(const GameData::LevelInfo& level, const SolverLimits& limits,
                       DifficultyFigures& figures, const FirstMovesSettled& settled);

// Adds the figures of the solver's winning line: its merges and close fights, and one search
// from each drop the rules allow before each of its moves (with the same limits; a search the
// limits stop does not count as a dead end).
void MeasureWinningLine(const GameData::LevelInfo& level, const SolveResult& solved,
                        const SolverLimits& limits, DifficultyFigures& figures);

// The share of the drops along the winning line that are dead ends, in percent (0 with none).
[[nodiscard]] int DeadEndPercent(const DifficultyFigures& figures);

// The score of a set of figures; integer arithmetic only.
[[nodiscard]] int DifficultyScore(const DifficultyFigures& figures);

// The least score a winnable level of `enemyTowers` enemy towers can still come out at while
// its search stands at `progress`: the par and the positions searched only grow from there,
// and the score never falls as they grow.
[[nodiscard]] int LeastScore(int enemyTowers, const SearchProgress& progress);

// Spearman's rank correlation of scores with their order (ties take their mean rank): 1 when
// every score is above the one before it; 0 for fewer than two. For reports, not for the
// generator, so floating point is fine here.
[[nodiscard]] double RankCorrelationWithOrder(const std::vector<int>& scores);

}  // namespace Game
