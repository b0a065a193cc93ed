/*
 * Passes the command line to the level tool and returns its status.
 */
#include "stacksiege-levels/LevelTool.h"

int main(int argc, char** argv) {
    return Game::RunLevelTool(argc, argv);
}
