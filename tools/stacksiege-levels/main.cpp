#include "main/LevelTool.h"

int main(int argc, char** argv) {
    return Game::RunLevelTool(argc, argv);
}
