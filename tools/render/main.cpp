#include "Command.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pelmora::render::RenderCommand(args, std::cout, std::cerr, ::isatty(2) != 0);
}
