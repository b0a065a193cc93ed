#include "main/Program.h"

int main(int argc, char** argv) {
    return Game::RunProgram(argc, argv);
}
