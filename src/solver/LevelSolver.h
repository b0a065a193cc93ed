#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BlockRef.h"
#include "data/ContentProvider.h"
#include "data/LevelInfo.h"

namespace rules {
class Level;
}

namespace Game {

// One drag and drop of the player.
struct SolverMove {
    BlockRef from;
    BlockRef to;

    friend bool operator==(const SolverMove&, const SolverMove&) = default;
    // The script command that plays this move: "drag player:1 enemy:0:1".
    [[nodiscard]] std::string ToString() const;
};

// Which blocks a drag may start on and end on.
enum class Reach {
    // Only blocks whose centre the gameplay camera shows inside the play area of the screen,
    // with the camera settled on the current enemy tower: the tower before it (the player's
    // tower while the first enemy tower is current) and the current enemy tower. This is what a
    // player (or a script) can actually press and release on.
    OnScreen,
    // Every block of every tower, whatever the camera shows.
    AnyBlock,
};

// Where the game places towers and blocks and which band of the logical screen takes drags;
// the defaults are the shipped settings.
struct SolverLayout {
    // World units between tower centres.
    float towersGap = 6;
    // World units between floors, and height of the lowest floor's origin.
    float floorsGap = 2.2f;
    float firstFloorHeight = 1.1f;
    // A block whose centre falls outside this band is not aimed at.
    GameData::PlayArea playArea;
};

struct SolverLimits {
    // The search stops once it has seen this many distinct positions.
    std::int64_t maxStates = 5'000'000;
    // ... or once the positions it keeps take about this many bytes, so that a level far past
    // any shipped size stops the search instead of exhausting memory.
    std::int64_t maxBytes = std::int64_t{1} << 30;
    Reach reach = Reach::OnScreen;
    SolverLayout layout;
};

// The layout of the content's settings, and the default limits over it: what autoplay and
// the level tool search with.
[[nodiscard]] SolverLayout LayoutOf(const GameData::ContentProvider& provider);
[[nodiscard]] SolverLimits LimitsFor(const GameData::ContentProvider& provider);

struct SolveResult {
    bool winnable = false;
    // A shortest winning line (empty when not winnable).
    std::vector<SolverMove> moves;
    std::int64_t statesExplored = 0;
    bool exhausted = true;  // false when the state limit stopped the search
    bool tooLarge = false;  // true when the memory bound stopped it: "too large to solve"
    bool gaveUp = false;    // true when the caller's give-up stopped it
};

// How far a search has come. Both figures only grow as it goes on: every winning line it can
// still find has at least `leastMoves` moves, and it has seen at least `statesExplored`
// positions by the time it finds one.
struct SearchProgress {
    int leastMoves = 0;
    std::int64_t statesExplored = 0;
};

// Asked before the search's first step, each time `leastMoves` grows and each time the
// positions seen reach a power of two; true stops the search there.
using SearchGiveUp = std::function<bool(const SearchProgress&)>;

// Searches the level's rules (moves, merges, fights, floors lost and gained, the current enemy
// tower and what is in reach) breadth first for a shortest winning line.
[[nodiscard]] SolveResult SolveLevel(const GameData::LevelInfo& level,
                                     const SolverLimits& limits = {});
// The same search, given up as soon as `giveUp` says so: a caller that only wants a level
// whose line and search stay small stops looking at one that has already grown too large.
// A search given up is not winnable and not exhausted.
[[nodiscard]] SolveResult SolveLevel(const GameData::LevelInfo& level, const SolverLimits& limits,
                                     const SearchGiveUp& giveUp);

// The same search, starting from where `opening` leaves the level. The result's moves continue
// the opening; a lost or impossible opening is not winnable.
[[nodiscard]] SolveResult SolveLevelAfter(const GameData::LevelInfo& level,
                                          const std::vector<SolverMove>& opening,
                                          const SolverLimits& limits = {});

// A search for a shortest winning line from a position as it stands mid-level (the enemy
// tower under attack included), run in slices: each Step expands at most so many positions,
// so that a frame can give it a few milliseconds and go on drawing.
class SolverSearch {
public:
    explicit SolverSearch(const rules::Level& position, const SolverLimits& limits = {});
    ~SolverSearch();
    SolverSearch(SolverSearch&&) noexcept;
    SolverSearch& operator=(SolverSearch&&) noexcept;
    SolverSearch(const SolverSearch&) = delete;
    SolverSearch& operator=(const SolverSearch&) = delete;

    // Expands up to `maxExpansions` more positions; true once the search has ended (a line
    // found, every position seen, or a limit reached).
    bool Step(int maxExpansions);
    [[nodiscard]] bool done() const;
    // The result so far; final once done. Its moves start from the position searched.
    [[nodiscard]] const SolveResult& Result() const;

    // The search's own workings.
    struct State;

private:
    std::unique_ptr<State> _state;
};

// A shortest winning line from a position as it stands: the search above run to its end.
// A position already won or lost has none.
[[nodiscard]] SolveResult SolveFrom(const rules::Level& position, const SolverLimits& limits = {});

// How a line of moves played on the rules ends.
struct LineResult {
    enum class Outcome {
        // The last enemy fell.
        Won,
        // A fight was lost.
        Lost,
        // Every move was played and enemies remain.
        Unfinished,
        // A move names a block that does not exist or is out of reach, or starts on a block
        // without a player unit.
        Invalid,
    };
    Outcome outcome = Outcome::Unfinished;
    // Moves played, the one that won, lost or was invalid included.
    std::size_t movesPlayed = 0;
    // For each tower (0 the player's, 1 + T enemy tower T): the most floors it stood with
    // while the gameplay camera, settled on the current enemy tower, showed it; 0 for a tower
    // never in view. How tall the line lets each tower grow on screen.
    std::vector<int> tallestInView;
};

// Plays a line on the rules. A drop the rules refuse (its own block, a unit of the other type)
// changes nothing and the line goes on, as in the game.
[[nodiscard]] LineResult PlayLine(const GameData::LevelInfo& level,
                                  const std::vector<SolverMove>& moves,
                                  const SolverLimits& limits = {});

// Whether a winning line is left from where the moves already played leave a level, and how it
// goes on: the play help's question. The played moves were reached on the screen, so they are
// taken as they are; the rest of the line keeps to the limits' reach. The search runs in steps,
// so that a caller can spread it over frames or hand it to another thread (it keeps nothing of
// the level record once constructed).
class LineSearch {
public:
    enum class Verdict {
        // Still searching.
        Searching,
        // A winning line goes on from here: `rest()` is a shortest one.
        Winnable,
        // The moves played already won the level.
        Won,
        // No winning line is left (a fight was lost, or none can be won any more).
        NoLine,
        // The limits stopped the search, or the played moves do not fit the level.
        Unknown,
    };

    LineSearch(const GameData::LevelInfo& level, const std::vector<SolverMove>& played,
               const SolverLimits& limits);
    ~LineSearch();
    LineSearch(LineSearch&&) noexcept;
    LineSearch& operator=(LineSearch&&) noexcept;
    LineSearch(const LineSearch&) = delete;
    LineSearch& operator=(const LineSearch&) = delete;

    // Looks at up to `positions` more positions; true once the verdict is in.
    bool Step(std::int64_t positions);

    [[nodiscard]] Verdict verdict() const { return _verdict; }
    // The moves of a shortest winning line after the played ones (while Winnable).
    [[nodiscard]] const std::vector<SolverMove>& rest() const { return _rest; }
    [[nodiscard]] std::int64_t statesExplored() const { return _statesExplored; }

private:
    struct State;
    std::unique_ptr<State> _state;
    Verdict _verdict = Verdict::Searching;
    std::vector<SolverMove> _rest;
    std::int64_t _statesExplored = 0;
};

}  // namespace Game
