// pelmora-import: frames drawn in any editor into a patched copy of the game's animation files.

#include "ImportCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    return pelmora::import::ImportCommand({argv + 1, argv + argc}, std::cout, std::cerr);
}
