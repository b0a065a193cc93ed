#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "solver/LevelSolver.h"

namespace Game {

// Seconds a replay lets the game settle before the first drag and after every drag: long
// enough for the 0.2 s post-fight step, the camera's 0.3 s wait and 0.5 s slide to the next
// enemy tower, and the 0.3 s win delay.
inline constexpr double kReplaySettleSeconds = 1.2;

// The script that plays `line` from the start of a level, waiting out the preview first
// (`previewSeconds`, 0 for none), and fails unless the game ends in WIN.
[[nodiscard]] std::string ReplayScript(const std::string& levelName,
                                       const std::vector<SolverMove>& line, double previewSeconds);

// The script that runs the first frame of a level and saves it as the PNG `png` (an absolute
// path, so that the game's working directory does not matter).
[[nodiscard]] std::string PreviewScript(const std::filesystem::path& png);

}  // namespace Game
