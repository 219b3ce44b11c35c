#include "CatalogueCommand.h"

#include "CommandLine.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/AnimationFiles.h"
#include "core/data/UOData.h"
#include "core/text/TextLines.h"
#include "maker/CatalogueKind.h"
#include "maker/CatalogueMaker.h"

#include <filesystem>
#include <functional>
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
        "passed over, asked for by name it is told. An existing catalogue is\n"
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
        app.add_option("--kind", Kind,
                       "what is written: people (FILE), monsters, animals, sea, or all\n"
                       "(default)")
            ->type_name("KIND")
            ->group("Options");
        app.add_flag("--force", Force, "replaces existing catalogues")
            ->group("Options")
            ->disable_flag_override();
    }
};

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

namespace {

// Tells when the data file beside an index is shorter than the index reaches.
void CheckDataSize(const TGameFileLookup& lookup, const std::string& dataName,
                   const TAnimBlocks& blocks, std::vector<std::string>& problems) {
    const auto data = lookup.FindOptional(dataName);
    if (!data) return;
    std::error_code error;
    const auto size = std::filesystem::file_size(lookup.Path(*data), error);
    if (error || static_cast<std::int64_t>(size) >= blocks.Reach()) return;
    problems.push_back(*data + " is damaged: " + std::to_string(size) +
                       " bytes where its index expects " + std::to_string(blocks.Reach()));
}

} // namespace

void AddLaterAnimationFiles(const TGameFileLookup& lookup, TBodyFiles& bodies,
                            std::vector<std::string>& found, std::vector<std::string>& problems) {
    // Each file is optional: one that cannot be read is told and left out.
    const auto use = [&](const std::string& name, const std::function<void()>& read) {
        try {
            read();
            found.push_back(name);
        } catch (const Error& e) {
            problems.push_back("not used: " + ErrorBoxText(e.message()));
        }
    };
    for (TAnimFile file : {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5})
        if (const auto index = lookup.FindOptional(TAnimationFiles::IndexName(file)))
            use(*index, [&] {
                TAnimBlocks blocks = TAnimBlocks::Read(lookup.Path(*index), *index);
                CheckDataSize(lookup, TAnimationFiles::DataName(file), blocks, problems);
                bodies.AddIndexed(file, std::move(blocks));
            });
    if (const auto conv = lookup.FindOptional(kBodyConvFile))
        use(*conv, [&] { bodies.SetBodyConv(TBodyConv::Read(lookup.Path(*conv), *conv)); });
    if (const auto def = lookup.FindOptional(kBodyDefFile))
        use(*def, [&] { bodies.SetBodyDef(TBodyDef::ReadFile(lookup.Path(*def), *def)); });
    std::vector<std::unique_ptr<TPackedFile>> frames;
    for (int number = 1; number <= TAnimationFiles::kFrameFiles; ++number)
        if (const auto name = lookup.FindOptional(TAnimationFiles::FrameFileName(number)))
            use(*name, [&] {
                frames.push_back(std::make_unique<TPackedFile>(lookup.Path(*name), *name));
            });
    bodies.SetPacked(std::move(frames));
}

TGameCatalogues MakeGameCatalogues(const TGameFileLookup& lookup, TCatalogueSources& sources) {
    sources.TileData = lookup.Find(kTileDataFile);
    sources.AnimIdx = lookup.Find("anim.idx");
    // Optional: without it the fixed list of bodies stands in.
    sources.MobTypes = lookup.FindOptional(kMobTypesFile).value_or("");
    const TFileBytes tileBytes = lookup.ReadWholeBytes(sources.TileData);
    const TTileDataView tiles(tileBytes.Data.get(), tileBytes.Size, sources.TileData);
    std::optional<std::vector<TMobTypeLine>> mobTypes;
    if (!sources.MobTypes.empty())
        mobTypes = ReadMobTypes(lookup.Path(sources.MobTypes), sources.MobTypes);
    TAnimBlocks anim = TAnimBlocks::Read(lookup.Path(sources.AnimIdx), sources.AnimIdx);
    CheckDataSize(lookup, "anim.mul", anim, sources.Problems);
    TBodyFiles bodies(std::move(anim));
    AddLaterAnimationFiles(lookup, bodies, sources.Animations, sources.Problems);
    if (mobTypes) bodies.SetTypes(TBodyTypes(*mobTypes));
    return MakeCatalogues(tiles, mobTypes ? &*mobTypes : nullptr, bodies);
}

TCatalogue MakeGameCatalogue(const TGameFileLookup& lookup, TCatalogueSources& sources) {
    return std::move(MakeGameCatalogues(lookup, sources)[TCatalogueKind::People]);
}

TCatalogue MakeGameCatalogue(const std::string& dir, TCatalogueSources& sources) {
    return MakeGameCatalogue(TGameFileLookup(dir, TGameFileLookup::TConfig::Optional), sources);
}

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
    const std::string folder = std::filesystem::path(people).parent_path().string();
    const auto target = [&](TCatalogueKind kind) {
        return kind == TCatalogueKind::People ? people : InDir(folder, CatalogueKindFile(kind));
    };
    for (TCatalogueKind kind : kinds)
        if (Exists(target(kind)) && !force) {
            err << "pelmora-catalogue: " << target(kind)
                << " already exists; run again with --force to replace it\n";
            return 1;
        }
    try {
        // The game's own files are refused before anything is made, --force or not.
        const TGameFileLookup lookup(dir, TGameFileLookup::TConfig::Optional);
        const TFileSet gameFiles = lookup.GameFiles();
        for (TCatalogueKind kind : kinds)
            CheckTarget(target(kind), gameFiles);
        TCatalogueSources sources;
        const TGameCatalogues made = MakeGameCatalogues(lookup, sources);
        for (const std::string& problem : sources.Problems)
            err << "pelmora-catalogue: " << problem << "\n";
        for (TCatalogueKind kind : kinds) {
            const TCatalogue& catalogue = made[kind];
            std::size_t animations = 0;
            for (const auto& group : catalogue.Groups)
                animations += group.Animations.size();
            const std::string file = target(kind);
            if (kind != TCatalogueKind::People && animations == 0) {
                if (kinds.size() == 1)
                    out << "No " << CatalogueKindName(kind) << " in the game's files: " << file
                        << " not written\n";
                continue;
            }
            WriteLines(file, CatalogueLines(catalogue, sources, kind), gameFiles);
            out << "Wrote " << file << ": " << catalogue.Actions.size() << " actions, "
                << catalogue.Groups.size() << " groups, " << animations << " animations\n";
        }
    } catch (const Error& e) {
        err << "pelmora-catalogue: " << ErrorBoxText(e.message()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace pelmora
