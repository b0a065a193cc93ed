#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/BlockRef.h"
#include "data/LevelInfo.h"

namespace Game {

// One drag of the player, by the blocks it starts and ends on.
struct LineMove {
    BlockRef from;
    BlockRef to;

    friend bool operator==(const LineMove&, const LineMove&) = default;
};

// What a search found out about a position of a level.
struct LineAnswer {
    enum class Verdict {
        // A winning line is left; `next` is its next move (empty when the level is won).
        Winnable,
        // No winning line is left that the player can still play.
        NoLine,
        // The search could not tell (too large, or cut short).
        Unknown,
    };
    Verdict verdict = Verdict::Unknown;
    std::optional<LineMove> next;
};

// A search under way. It is asked once a frame on the main thread and never holds the frame
// up: the work happens on another thread, in a slice of the frame, or at the first asking, as
// the finder that started it decides.
class LineSearchTask {
public:
    virtual ~LineSearchTask() = default;
    // The answer once the search is over; empty until then.
    [[nodiscard]] virtual std::optional<LineAnswer> Poll() = 0;
};

// Finds out, from where the moves played so far leave a level, whether a shortest winning line
// is left and how it goes on. The level's play help asks it after every move and for hints.
class LineFinder {
public:
    virtual ~LineFinder() = default;
    // Starts a search; dropping the task abandons it.
    [[nodiscard]] virtual std::unique_ptr<LineSearchTask> Start(
        const GameData::LevelInfo& level, const std::vector<LineMove>& played) = 0;
};

// The name under which the running game's finder is registered among the engine's assets.
inline constexpr const char* kLineFinderAssetName = "lineFinder";

}  // namespace Game
