#pragma once

#include <filesystem>
#include <optional>

#include "data/ContentProvider.h"
#include "play/FrameDriver.h"
#include "play/PlayTask.h"
#include "play/PointerDriver.h"

namespace Game {

struct AutoplayOptions {
    // Where the level solver runs.
    enum class Solving {
        // Inside the frame that starts the level: headless runs stay repeatable frame for frame.
        OnTheFrame,
        // On another thread while frames go on: a window stays responsive during a long search.
        InTheBackground,
    };

    Solving solving = Solving::OnTheFrame;
    // Where level-NNN.png goes: the first frame of every level played, by level index.
    std::optional<std::filesystem::path> screenshotDir;
};

// Plays the game with the level solver until the run ends: at the start of each level it
// solves the level's definition and drags the winning line through real pointer input, with
// the same timing and aiming as scripts; it continues after a win, restarts after a loss,
// closes advertisements once they can be closed, and skips a level it cannot win. Returns
// RunOver when the frame limit is reached or the window is closed.
[[nodiscard]] StepResult RunAutoplay(FrameDriver& frames, const GameData::ContentProvider& content,
                                     const AutoplayOptions& options);
// The same as a task, for a caller that runs its frames one at a time; the frame driver and
// the content outlive it.
[[nodiscard]] PlayTask AutoplayTask(FrameDriver& frames, const GameData::ContentProvider& content,
                                    AutoplayOptions options);

// "level-007.png" for level index 7.
[[nodiscard]] std::filesystem::path LevelScreenshotName(int levelIndex);

}  // namespace Game
