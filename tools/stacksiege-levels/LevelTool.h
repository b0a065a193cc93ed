#pragma once

namespace Game {

// The stacksiege-levels executable: check, solve, preview.
int RunLevelTool(int argc, char** argv);

}  // namespace Game
