#pragma once

#include "stacksiege-levels/LevelToolArgs.h"

namespace Game {

// `check`: loads and checks every level of the content, solves each, replays each winning line
// through the game and prints a table. 0 when every level is winnable and won on replay, 1
// otherwise, 2 for refused content.
[[nodiscard]] int RunCheck(const LevelToolOptions& options);

// `par`: solves every level of the content and writes the fewest moves of a winning line into
// its file as `par` (taking it out of a level the solver cannot finish). 0 when every level got
// its par, 1 when some could not be solved or written, 2 for refused content.
[[nodiscard]] int RunPar(const LevelToolOptions& options);

// `solve FILE`: prints a shortest winning line as script drag commands. 0 with a line, 1
// without one, 2 for a refused file.
[[nodiscard]] int RunSolve(const LevelToolOptions& options);

// `preview FILE --out PNG`: draws the level as it starts into a PNG. 0 when written, 1 when the
// game failed, 2 for a refused file.
[[nodiscard]] int RunPreview(const LevelToolOptions& options);

// `generate --count N --out DIR`: writes N levels of rising difficulty, DIR/001.json on, each
// proven winnable with its par and in frame, and prints a line of figures for each. 0 when
// every level was written, 1 when one could not be made or written, 2 for refused content.
[[nodiscard]] int RunGenerate(const LevelToolOptions& options);

// `daily DATE [--out FILE]`: the daily level of that day, as the game makes it, printed or
// written to FILE. 0 when written, 1 when it could not be, 2 for a DATE that is no date.
[[nodiscard]] int RunDaily(const LevelToolOptions& options);

}  // namespace Game
