/*
 * Builds the text of the scripts that drive the game, one command per line: one replays a line of
 * moves and expects a win, the other takes a screenshot.
 */
#include "stacksiege-levels/LevelToolScript.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace Game {

namespace {

// A wait of at least `seconds`, in hundredths, as the script language writes decimals.
std::string Wait(double seconds) {
    // Rounds up, so 1.234 becomes 1.24. The small subtraction absorbs floating-point error: 1.1 *
    // 100 lands just above 110 and would otherwise give 1.11.
    std::ostringstream text;
    text << "wait " << std::fixed << std::setprecision(2)
         << std::ceil(seconds * 100.0 - 1e-9) / 100.0;
    return text.str();
}

}  // namespace

std::string ReplayScript(const std::string& levelName, const std::vector<SolverMove>& line,
                         double previewSeconds) {
    std::ostringstream script;
    script << "# Plays the shortest winning line of " << levelName << " (" << line.size()
           << (line.size() == 1 ? " move" : " moves") << ") and expects the win.\n";
    // A preview of 2 seconds gives "wait 3.20".
    script << Wait(previewSeconds + kReplaySettleSeconds) << "\n";
    for (const auto& move : line) {
        // The wait also follows the last move, so the win has time to appear before expect-state
        // checks it.
        script << move.ToString() << "\n" << Wait(kReplaySettleSeconds) << "\n";
    }
    script << "expect-state WIN\nquit\n";
    return script.str();
}

std::string PreviewScript(const std::filesystem::path& png) {
    return "frames 1\nscreenshot " + png.string() + "\nquit\n";
}

}  // namespace Game
