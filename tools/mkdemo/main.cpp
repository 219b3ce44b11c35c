// pelmora-mkdemo [--packed] DIR: writes the demo game folder, to try the viewer without the
// game; with --packed the files lie as a current client has them.

#include "DemoFolder.h"
#include "core/base/Error.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool packed = argc == 3 && std::strcmp(argv[1], "--packed") == 0;
    if (argc != 2 + packed) {
        std::fprintf(stderr, "usage: pelmora-mkdemo [--packed] DIR\n");
        return 2;
    }
    try {
        pelmora::WriteDemoFolder(argv[argc - 1],
                                 packed ? pelmora::TDemoLayout::Packed : pelmora::TDemoLayout::Mul);
    } catch (const pelmora::Error& e) {
        std::fprintf(stderr, "pelmora-mkdemo: %s\n", pelmora::ErrorBoxText(e.message()).c_str());
        return 1;
    }
    return 0;
}
