#include <algorithm>
#include <optional>
#include <utility>

#include "rules/Drop.h"
#include "rules/Level.h"
#include "solver/LevelSolver.h"

namespace Game {

struct LineSearch::State {
    SolverLimits limits;
    std::optional<SolverSearch> search;
};

LineSearch::LineSearch(const GameData::LevelInfo& level, const std::vector<SolverMove>& played,
                       const SolverLimits& limits)
    : _state(std::make_unique<State>(State{limits, {}})) {
    // The played moves were reached on the screen: they are applied as the level applied
    // them, whatever the reach model would say of them.
    rules::Level position(level);
    for (const SolverMove& move : played) {
        if (position.over())
            break;
        const rules::DropResult drop = rules::Drop::Apply(position, move.from, move.to);
        if (drop.outcome == rules::Outcome::Nothing) {
            // The level resolved this move; a position that refuses it is not the level's.
            _verdict = Verdict::Unknown;
            return;
        }
    }
    if (position.won()) {
        _verdict = Verdict::Won;
        return;
    }
    if (position.lost()) {
        _verdict = Verdict::NoLine;
        return;
    }
    _state->search.emplace(position, _state->limits);
}

LineSearch::~LineSearch() = default;
LineSearch::LineSearch(LineSearch&&) noexcept = default;
LineSearch& LineSearch::operator=(LineSearch&&) noexcept = default;

bool LineSearch::Step(std::int64_t positions) {
    if (_verdict != Verdict::Searching)
        return true;
    const int slice = static_cast<int>(std::min<std::int64_t>(positions, 1 << 30));
    if (!_state->search->Step(slice))
        return false;
    const SolveResult& result = _state->search->Result();
    if (result.winnable) {
        _verdict = Verdict::Winnable;
        _rest = result.moves;
    } else {
        // A search stopped by its limits knows nothing either way.
        _verdict = result.exhausted ? Verdict::NoLine : Verdict::Unknown;
    }
    _statesExplored = result.statesExplored;
    return true;
}

}  // namespace Game
