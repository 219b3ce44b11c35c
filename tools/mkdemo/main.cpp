// pelmora-mkdemo [--packed] DIR: writes the demo game folder, to try the viewer without the
// game; with --packed the files lie as a current client has them.

#include "MkdemoCommand.h"
#include "core/base/Files.h"

#include <iostream>

int main(int argc, char** argv) {
    pelmora::IgnoreFileSizeSignal();
    return pelmora::mkdemo::MkdemoCommand({argv + 1, argv + argc}, std::cout, std::cerr);
}
