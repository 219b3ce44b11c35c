#include "Command.h"
#include "EachAnimation.h"
#include "core/base/Files.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {
// Ctrl+C stops a batch cleanly (its workers end the file in hand, a summary follows); any other
// job ends at once, as it always did.
extern "C" void OnInterrupt(int) {
    if (pelmora::render::BatchRunning().load()) {
        pelmora::render::BatchStopRequest().store(true);
        return;
    }
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
}
} // namespace

int main(int argc, char** argv) {
    pelmora::IgnoreFileSizeSignal();
    std::signal(SIGINT, OnInterrupt);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pelmora::render::RenderCommand(args, std::cout, std::cerr, ::isatty(2) != 0);
}
