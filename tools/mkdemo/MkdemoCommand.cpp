/*
 * Turns a command line into one WriteDemoFolder call and its outcome into an exit code.
 * TMkdemoLine ties the parser to its own fields, so parsing fills them in place, and the same
 * table gives the help text.
 */
#include "MkdemoCommand.h"

#include "CommandLine.h"
#include "DemoFolder.h"
#include "core/base/Error.h"
#include "demo/DemoGame.h"

namespace pelmora::mkdemo {

namespace {

constexpr char kDescription[] =
    "Writes a small demo game folder into DIR (made when missing): uo.cfg, the game files with\n"
    "a figure, its outfits and a horse, a slime and a llama (rideable), the catalogue\n"
    "pelmora.dat with its colour files, the creatures' catalogues monsters.dat and animals.dat,\n"
    "and a sample character demo.plm. Start the viewer or pelmora-render in DIR to try them.";

constexpr char kOptionsEnd[] =
    "  --         ends the options: the next argument is DIR even if it starts with '-'";

// The command line's table and what it reads.
struct TMkdemoLine {
    std::vector<std::string> Folders;
    bool Packed = false;
    cli::TCommandLine Line{"pelmora-mkdemo", "[OPTIONS] [--] DIR", kDescription};

    // The parser keeps references to Packed and Folders, so the object must stay where it was
    // built until parsing is over.
    TMkdemoLine() {
        CLI::App& app = Line.App();
        // kOptionsEnd is spaced by hand to match: its text also starts after 13 characters.
        app.get_formatter()->column_width(13);
        app.add_flag("--packed", Packed,
                     "the art, map and multi files packed in containers, as a current client has\n"
                     "them, and no catalogues (make them with pelmora-catalogue); demo.plm then\n"
                     "names the made catalogue's groups")
            ->group("Options")
            ->disable_flag_override();
        // A list accepts several folders and leaves the count to MkdemoCommand; the empty group
        // hides DIR from the option list.
        app.add_option("DIR", Folders)->group("");
        Line.GroupNote("Options", kOptionsEnd);
    }
};

} // namespace

std::string Usage() {
    return TMkdemoLine().Line.Help();
}

int MkdemoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TMkdemoLine line;
    if (const auto code = line.Line.ParseOrExit(args, out, err)) return *code;
    // An empty name is refused like a missing one, before anything is written.
    if (line.Folders.size() != 1 || line.Folders.front().empty()) {
        err << line.Line.UsageLine("give exactly one folder");
        return 2;
    }
    try {
        WriteDemoFolder(line.Folders.front(), line.Packed ? TDemoLayout::Packed : TDemoLayout::Mul);
    } catch (const Error& e) {
        err << "pelmora-mkdemo: " << ErrorBoxText(e.message()) << '\n';
        return 1;
    }
    return 0;
}

} // namespace pelmora::mkdemo
