#pragma once

#include "play/FrameDriver.h"
#include "play/PlayTask.h"
#include "play/PointerDriver.h"
#include "play/Script.h"

namespace Game {

// Plays a checked script against the running game, command by command. The result is Done
// when the script ended (its last line or `quit`), RunOver when the run ended first, and
// Failed with "FILE:LINE: what went wrong" when a step could not be carried out (a missing
// block or button, an unmet expectation, a screenshot that could not be written).
[[nodiscard]] StepResult RunScript(const Script& script, FrameDriver& frames);
// The same as a task, for a caller that runs its frames one at a time; the script and the
// frame driver outlive it.
[[nodiscard]] PlayTask ScriptTask(const Script& script, FrameDriver& frames);

}  // namespace Game
