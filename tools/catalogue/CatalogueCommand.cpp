#include "CatalogueCommand.h"

#include "CommandLine.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/UOData.h"
#include "core/text/TextLines.h"
#include "maker/CatalogueMaker.h"

#include <optional>
#include <sys/stat.h>

namespace pelmora {

namespace {

// The command line's table and what it reads.
struct TCatalogueLine {
    std::string Dir, File;
    bool Force = false;
    cli::TCommandLine Line{"pelmora-catalogue", "[OPTIONS]",
                           "Writes the catalogue of the game folder DIR (default: the working\n"
                           "folder) to FILE (default: DIR/pelmora.dat). An existing FILE is\n"
                           "replaced only with --force.\n"};

    TCatalogueLine() {
        CLI::App& app = Line.App();
        app.get_formatter()->column_width(14);
        app.add_option("--game", Dir, "the game folder (default: the working folder)")
            ->type_name("DIR")
            ->group("Options");
        app.add_option("-o", File, "the catalogue to write (default: DIR/pelmora.dat)")
            ->type_name("FILE")
            ->group("Options");
        app.add_flag("--force", Force, "replaces an existing FILE")
            ->group("Options")
            ->disable_flag_override();
    }
};

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

int RunCatalogueCommand(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    TCatalogueLine line;
    if (const auto code = line.Line.ParseOrExit(args, out, err)) return *code;
    const std::string& dir = line.Dir;
    std::string& file = line.File;
    const bool force = line.Force;
    if (file.empty()) file = InDir(dir, CatalogueFileName);
    if (Exists(file) && !force) {
        err << "pelmora-catalogue: " << file
            << " already exists; run again with --force to replace it\n";
        return 1;
    }
    TCatalogueSources sources;
    const auto tellProblems = [&] {
        for (const std::string& problem : sources.Problems)
            err << "pelmora-catalogue: " << problem << "\n";
    };
    try {
        const TCatalogue catalogue = *WriteGameCatalogue(dir, file, sources);
        tellProblems();
        std::size_t animations = 0;
        for (const auto& group : catalogue.Groups)
            animations += group.Animations.size();
        out << "Wrote " << file << ": " << catalogue.Actions.size() << " actions, "
            << catalogue.Groups.size() << " groups, " << animations << " animations\n";
    } catch (const Error& e) {
        tellProblems();
        err << "pelmora-catalogue: " << ErrorBoxText(e.message()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace pelmora
