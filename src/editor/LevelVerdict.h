#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solver/Difficulty.h"
#include "solver/Framing.h"
#include "solver/LevelSolver.h"

namespace Engine {
class Runtime;
class Template;
}  // namespace Engine

namespace Game::Editor {

// What the level editor shows about the level being made: the content check's refusal, or
// whether and in how few moves the level can be won.
struct LevelVerdict {
    enum class Kind {
        // The level file is not one the game accepts; `refusal` is the content check's line.
        Refused,
        // `line` is a shortest winning line.
        Winnable,
        // The search saw every position and none wins.
        NoWinningLine,
        // The search stopped at its limits before it could tell.
        TooLarge,
    };
    Kind kind = Kind::Refused;
    std::string refusal;
    std::vector<SolverMove> line;
    std::int64_t statesExplored = 0;
    // Along the winning line, whether every tower stays in the gameplay camera's frame (out of
    // the top band and on the screen), and what leaves it when one does not.
    bool inFrame = true;
    std::string framingProblem;
    // The level generator's difficulty figures and score, for a winnable level; the first
    // moves are measured only for levels small enough to search again from each of them.
    std::optional<DifficultyFigures> difficulty;
    bool firstMovesMeasured = false;
};

// The verdict as the page reads it: one JSON object, {"kind":"winnable","moves":N,"line":
// ["player:1 enemy:0:1", …],"framing":{"inFrame":true},"difficulty":{"score":N,…},"states":N}
// (moves, line, framing, with "problem" when out of frame, and difficulty for a winnable level
// only), or {"kind":"refused","refusal":"FILE: JSON-PATH: what is wrong"}.
[[nodiscard]] std::string VerdictJson(const LevelVerdict& verdict);

// The search's limits beside the editor: far fewer positions than the level tool allows, so
// that a verdict comes within a few seconds and its memory stays within a browser worker's.
[[nodiscard]] SolverLimits EditorLimits();

// Checks level files as the game's content check does, against a content folder's templates,
// scenes and settings, and searches them for a winning line. It carries only the components a
// level file can name (the engine's shapes and the tutorial hint), so it runs where the game
// cannot: off the page, beside the editor.
class LevelJudge {
public:
    // Reads the settings and the tower tops of `contentDir`/content.json; a refused file throws
    // Engine::ContentError.
    explicit LevelJudge(const std::filesystem::path& contentDir, SolverLimits limits = {});
    ~LevelJudge();
    LevelJudge(const LevelJudge&) = delete;
    LevelJudge& operator=(const LevelJudge&) = delete;

    // The verdict on the level file `file`, which refusals name as it is given.
    [[nodiscard]] LevelVerdict Judge(const std::filesystem::path& file);

private:
    // The template content.json names for a tower top, loaded; null when it names none.
    const Engine::Template* TowerTop(const char* name);

    std::unique_ptr<Engine::Runtime> _runtime;
    SolverLimits _limits;
    TowerTopExtents _tops;
};

}  // namespace Game::Editor
