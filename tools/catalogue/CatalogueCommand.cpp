/*
 * Turns the command line into a list of catalogue kinds and one base path, has WriteGameCatalogues
 * make the files, and reports on each kind. Usage errors return 2 before the game folder is
 * touched, and existing targets are looked for before the first write. The sources record is
 * filled along the way and carries the problems found, which are told on success and on failure
 * alike.
 */
#include "CatalogueCommand.h"

#include "CommandLine.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/UOData.h"
#include "core/text/TextLines.h"
#include "maker/GameCatalogue.h"

#include <optional>
#include <sys/stat.h>

namespace pelmora {

namespace {

// The command line's table and what it reads.
struct TCatalogueLine {
    std::string Dir, File, Kind = "all";
    bool Force = false;
    cli::TCommandLine Line{
        "pelmora-catalogue", "[OPTIONS]",
        "Writes the catalogue of the game folder DIR (default: the working\n"
        "folder) to FILE (default: DIR/pelmora.dat), and beside FILE a catalogue\n"
        "per kind of creature: monsters.dat, animals.dat and sea.dat. A kind\n"
        "with no body in the game's files is not written: with --kind all it is\n"
        "passed over, asked for by name it is a failure. An existing catalogue is\n"
        "replaced only with --force.\n"};

    // The options are bound to the fields by reference, so parsing writes straight into this
    // object; it has to stay in place while Line is in use.
    TCatalogueLine() {
        CLI::App& app = Line.App();
        app.get_formatter()->column_width(14);
        app.add_option("--game", Dir, "the game folder (default: the working folder)")
            ->type_name("DIR")
            ->group("Options");
        app.add_option("-o", File, "the catalogue to write (default: DIR/pelmora.dat)")
            ->type_name("FILE")
            ->group("Options");
        app.add_option("--kind", Kind,
                       "what is written: people (FILE), monsters, animals, sea, or all\n"
                       "(default)")
            ->type_name("KIND")
            ->group("Options");
        // A flag in CLI11 otherwise accepts a value, so --force=false would parse. With the
        // override disabled it ends as the usage error "takes no value".
        app.add_flag("--force", Force, "replaces existing catalogues")
            ->group("Options")
            ->disable_flag_override();
    }
};

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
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
    const bool force = line.Force;
    std::vector<TCatalogueKind> kinds;
    if (line.Kind == "all") {
        kinds.assign(kCatalogueKinds.begin(), kCatalogueKinds.end());
    } else if (const auto kind = CatalogueKindOfName(line.Kind)) {
        kinds.push_back(*kind);
    } else {
        err << line.Line.UsageLine("--kind: " + line.Kind +
                                   " is not people, monsters, animals, sea or all");
        return 2;
    }
    // The people's catalogue is FILE; the creatures' lie beside it.
    const std::string people = line.File.empty() ? InDir(dir, CatalogueFileName) : line.File;
    // All targets are checked before anything is made: with --kind all, one existing monsters.dat
    // stops the whole run and leaves the other kinds unwritten too.
    for (TCatalogueKind kind : kinds)
        if (Exists(CatalogueKindTarget(people, kind)) && !force) {
            err << "pelmora-catalogue: " << CatalogueKindTarget(people, kind)
                << " already exists; run again with --force to replace it\n";
            return 1;
        }
    // Declared outside the try block so that the problems gathered before an error can still be
    // told in the handler.
    TCatalogueSources sources;
    const auto tellProblems = [&] {
        for (const std::string& problem : sources.Problems)
            err << "pelmora-catalogue: " << problem << "\n";
    };
    try {
        const TGameCatalogues made = *WriteGameCatalogues(dir, people, kinds, sources);
        tellProblems();
        for (TCatalogueKind kind : kinds) {
            const TCatalogue& catalogue = made[kind];
            const std::string file = CatalogueKindTarget(people, kind);
            if (!CatalogueKindWritten(kind, catalogue)) {
                // A kind asked for by name that is not written is a failure.
                if (kinds.size() == 1) {
                    err << "pelmora-catalogue: No " << CatalogueKindName(kind)
                        << " in the game's files: " << file << " not written\n";
                    return 1;
                }
                continue;
            }
            std::size_t animations = 0;
            for (const auto& group : catalogue.Groups)
                animations += group.Animations.size();
            out << "Wrote " << file << ": " << catalogue.Actions.size() << " actions, "
                << catalogue.Groups.size() << " groups, " << animations << " animations\n";
        }
    } catch (const Error& e) {
        tellProblems();
        err << "pelmora-catalogue: " << ErrorBoxText(e.message()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace pelmora
