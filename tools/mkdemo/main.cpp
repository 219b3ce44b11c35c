// pelmora-mkdemo DIR: writes the demo game folder, to try the viewer without the game.

#include "Command.h"

#include <iostream>

int main(int argc, char** argv) {
    return pelmora::mkdemo::MkdemoCommand({argv + 1, argv + argc}, std::cout, std::cerr);
}
