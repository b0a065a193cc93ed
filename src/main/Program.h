#pragma once

namespace Game {

// The stacksiege executable: command line, content, engine, start scene, main loop.
int RunProgram(int argc, char** argv);

}  // namespace Game
