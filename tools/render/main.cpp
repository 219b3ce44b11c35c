#include "Command.h"

#include <iostream>
#include <unistd.h>

// No QGuiApplication: QImage writes PNG without one, and the tool must run with no display.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pelmora::render::RenderCommand(args, std::cout, std::cerr, ::isatty(2) != 0);
}
