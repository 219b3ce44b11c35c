#include "MkdemoCommand.h"

#include "DemoFolder.h"
#include "core/base/Error.h"
#include "demo/DemoGame.h"

namespace pelmora::mkdemo {

const char* const kUsage =
    "Usage: pelmora-mkdemo [--packed] [--] DIR\n"
    "\n"
    "Writes a small demo game folder into DIR (made when missing): uo.cfg, the game files with\n"
    "a figure, its outfits and a horse, the catalogue pelmora.dat with its colour files, and a\n"
    "sample character demo.plm. Start the viewer or pelmora-render in DIR to try them.\n"
    "\n"
    "  --packed the art, map and multi files packed in containers, as a current client has\n"
    "           them, and no pelmora.dat (make one with pelmora-catalogue); demo.plm then\n"
    "           names the made catalogue's groups\n"
    "  --help   this text\n"
    "  --       ends the options: the next argument is DIR even if it starts with '-'\n";

int MkdemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> folders;
    bool options = true;
    bool packed = false;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--packed") {
            packed = true;
        } else if (options && (arg == "--help" || arg == "-h")) {
            out << kUsage;
            return 2;
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            err << "pelmora-mkdemo: unknown option " << arg << "\n\n" << kUsage;
            return 2;
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.size() != 1 || folders.front().empty()) {
        err << "pelmora-mkdemo: give exactly one folder\n\n" << kUsage;
        return 2;
    }
    try {
        WriteDemoFolder(folders.front(), packed ? TDemoLayout::Packed : TDemoLayout::Mul);
    } catch (const Error& e) {
        err << "pelmora-mkdemo: " << ErrorBoxText(e.message()) << '\n';
        return 1;
    }
    return 0;
}

} // namespace pelmora::mkdemo
