#include <algorithm>

#include "rules/Drop.h"
#include "rules/Level.h"
#include "solver/Difficulty.h"

namespace Game {

namespace {

bool SameDrop(const rules::LegalDrop& drop, const SolverMove& move) {
    return drop.from == move.from && drop.to == move.to;
}

// Whether a winning line is left once `drop` is played from `position`.
bool LeavesAWin(const rules::Level& position, const rules::LegalDrop& drop,
                const SolverLimits& limits) {
    if (drop.preview.outcome == rules::Outcome::FightLost)
        return false;
    rules::Level after = position;
    rules::Drop::Apply(after, drop.from, drop.to);
    if (after.won())
        return true;
    if (after.lost())
        return false;
    const SolveResult rest = SolveFrom(after, limits);
    // A search the limits stopped proves nothing either way; only a search that saw every
    // position may call the drop a dead end.
    return rest.winnable || !rest.exhausted;
}

}  // namespace

void MeasureWinningLine(const GameData::LevelInfo& level, const SolveResult& solved,
                        const SolverLimits& limits, DifficultyFigures& figures) {
    figures.lineDrops = figures.deadEndDrops = figures.positionsWithDeadEnds = 0;
    figures.mergesNeeded = figures.closeFights = 0;
    if (!solved.winnable)
        return;
    rules::Level position(level);
    for (const SolverMove& move : solved.moves) {
        if (position.over())
            break;
        int deadEnds = 0;
        for (const rules::LegalDrop& drop : rules::LegalDrops(position)) {
            ++figures.lineDrops;
            // The line's own move is known to win.
            if (!SameDrop(drop, move) && !LeavesAWin(position, drop, limits))
                ++deadEnds;
        }
        figures.deadEndDrops += deadEnds;
        if (deadEnds > 0)
            ++figures.positionsWithDeadEnds;

        const rules::Floor* mover = position.Find(move.from);
        const rules::Floor* target = position.Find(move.to);
        const bool tied = mover && target && mover->unit && target->unit &&
                          mover->unit->health == target->unit->health;
        const rules::DropResult result = rules::Drop::Apply(position, move.from, move.to);
        if (result.outcome == rules::Outcome::Merge)
            ++figures.mergesNeeded;
        else if (result.outcome == rules::Outcome::FightWon && tied)
            ++figures.closeFights;
    }
}

int DeadEndPercent(const DifficultyFigures& figures) {
    return figures.lineDrops > 0 ? figures.deadEndDrops * 100 / figures.lineDrops : 0;
}

}  // namespace Game
