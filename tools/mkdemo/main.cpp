// pelmora-mkdemo DIR: writes the demo game folder, to try the viewer without the game.

#include "core/base/Error.h"
#include "demo/DemoGame.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmora-mkdemo DIR\n");
        return 2;
    }
    try {
        pelmora::WriteDemoGame(argv[1]);
    } catch (const pelmora::Error& e) {
        std::fprintf(stderr, "pelmora-mkdemo: %s\n", pelmora::ErrorBoxText(e.message()).c_str());
        return 1;
    }
    return 0;
}
