#include "CatalogueCommand.h"

#include "CatalogueMaker.h"
#include "CommandLine.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/AnimationFiles.h"
#include "core/data/UOData.h"
#include "core/text/TextLines.h"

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

TGameFileLookup::TGameFileLookup(const std::string& dir) : Dir(dir) {
    // Without a data path line there is no second folder to look in.
    if (const auto config = FindFileAnyCase(dir, "uo.cfg"))
        if (const auto path = DataPathLine(ReadLines(*config, dir))) FDataDir = *path + "/";
}

std::optional<std::string> TGameFileLookup::FindOptional(const std::string& name) const {
    if (auto here = FindFileAnyCase(Dir, name)) return *here;
    if (!FDataDir.empty())
        if (auto there = FindFileAnyCase(InDir(Dir, FDataDir), name)) return FDataDir + *there;
    return std::nullopt;
}

std::string TGameFileLookup::Find(const std::string& name) const {
    if (auto found = FindOptional(name)) return *found;
    throw Error(msg::NotFound(name));
}

std::optional<std::string> FindOptionalGameFile(const std::string& dir, const std::string& name) {
    return TGameFileLookup(dir).FindOptional(name);
}

void AddLaterAnimationFiles(const TGameFileLookup& lookup, TBodyFiles& bodies,
                            std::vector<std::string>& found) {
    const std::string& dir = lookup.Dir;
    for (TAnimFile file : {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5})
        if (const auto index = lookup.FindOptional(TAnimationFiles::IndexName(file))) {
            bodies.AddIndexed(file, TAnimBlocks(ReadWholeFile(InDir(dir, *index), *index), file));
            found.push_back(*index);
        }
    if (const auto conv = lookup.FindOptional(kBodyConvFile)) {
        const auto bytes = ReadWholeFile(InDir(dir, *conv), *conv);
        bodies.SetBodyConv(TBodyConv::Parse(std::string(bytes.begin(), bytes.end())));
        found.push_back(*conv);
    }
    std::vector<std::unique_ptr<TPackedFile>> frames;
    for (int number = 1; number <= TAnimationFiles::kFrameFiles; ++number)
        if (const auto name = lookup.FindOptional(TAnimationFiles::FrameFileName(number))) {
            frames.push_back(std::make_unique<TPackedFile>(InDir(dir, *name), *name));
            found.push_back(*name);
        }
    bodies.SetPacked(std::move(frames));
}

std::string FindGameFile(const std::string& dir, const std::string& name) {
    return TGameFileLookup(dir).Find(name);
}

TCatalogue MakeGameCatalogue(const std::string& dir, TCatalogueSources& sources) {
    // uo.cfg is read once for every file looked up.
    const TGameFileLookup lookup(dir);
    sources.TileData = lookup.Find("tiledata.mul");
    sources.AnimIdx = lookup.Find("anim.idx");
    // Optional: without it the fixed list of bodies stands in.
    sources.MobTypes = lookup.FindOptional("mobtypes.txt").value_or("");
    const auto tileBytes = ReadWholeFile(InDir(dir, sources.TileData), sources.TileData);
    const TTileDataView tiles(tileBytes.data(), tileBytes.size(), sources.TileData);
    std::optional<std::vector<TMobTypeLine>> mobTypes;
    if (!sources.MobTypes.empty())
        mobTypes = ReadMobTypes(InDir(dir, sources.MobTypes), sources.MobTypes);
    TBodyFiles bodies(TAnimBlocks(ReadWholeFile(InDir(dir, sources.AnimIdx), sources.AnimIdx)));
    AddLaterAnimationFiles(lookup, bodies, sources.Animations);
    return MakeCatalogue(tiles, mobTypes ? &*mobTypes : nullptr, bodies);
}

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
    try {
        TCatalogueSources sources;
        const TCatalogue catalogue = MakeGameCatalogue(dir, sources);
        WriteLines(file, CatalogueLines(catalogue, sources));
        std::size_t animations = 0;
        for (const auto& group : catalogue.Groups)
            animations += group.Animations.size();
        out << "Wrote " << file << ": " << catalogue.Actions.size() << " actions, "
            << catalogue.Groups.size() << " groups, " << animations << " animations\n";
    } catch (const Error& e) {
        err << "pelmora-catalogue: " << ErrorBoxText(e.message()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace pelmora
