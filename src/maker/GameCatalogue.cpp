/*
 * Turns a game folder into catalogues and writes them out. WriteGameCatalogues checks the targets,
 * has MakeGameCatalogues read the tables and indexes into a TBodyFiles, and writes the kinds asked
 * for. Errors in the tile data, mobtypes or anim.idx end the run, while later animation files that
 * fail are noted in the sources' Problems and skipped. A progress callback that returns false
 * stops the making before any file is written.
 */
#include "maker/GameCatalogue.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/AnimationFiles.h"
#include "core/data/UOData.h"
#include "core/text/TextLines.h"
#include "maker/CatalogueMaker.h"

#include <filesystem>

namespace pelmora {

namespace {

// Tells when the data file beside an index is shorter than the index reaches.
void CheckDataSize(const TGameFileLookup& lookup, const std::string& dataName,
                   const TAnimBlocks& blocks, std::vector<std::string>& problems) {
    const auto data = lookup.FindOptional(dataName);
    if (!data) return;
    std::error_code error;
    const auto size = std::filesystem::file_size(lookup.Path(*data), error);
    // The error test comes first because file_size then returns the largest unsigned value, which
    // turns into -1 and would look like a short file. A longer file passes: with a reach of 5000,
    // 5000 bytes are accepted and 4999 are told.
    if (error || static_cast<std::int64_t>(size) >= blocks.Reach()) return;
    problems.push_back(*data + " is damaged: " + std::to_string(size) +
                       " bytes where its index expects " + std::to_string(blocks.Reach()));
}

// The steps the maker tells: the tables, the people's index, the later files, the catalogue
// made, the file written.
constexpr int kSteps = 5;

} // namespace

// The name is added to `found` after its read succeeds, so a file lands there or under "not used".
// Only Error is caught; other exceptions leave the function.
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
                // This has to run before the blocks are moved away. A short data file is only
                // told: its index is still added and its name still listed as found.
                CheckDataSize(lookup, TAnimationFiles::DataName(file), blocks, problems);
                bodies.AddIndexed(file, std::move(blocks));
            });
    if (const auto conv = lookup.FindOptional(kBodyConvFile))
        use(*conv, [&] { bodies.SetBodyConv(TBodyConv::Read(lookup.Path(*conv), *conv)); });
    if (const auto def = lookup.FindOptional(kBodyDefFile))
        use(*def, [&] { bodies.SetBodyDef(TBodyDef::ReadFile(lookup.Path(*def), *def)); });
    std::vector<std::unique_ptr<TPackedFile>> frames;
    // Gaps in the numbering are passed over, and rising numbers set the order in which the
    // containers are searched.
    for (int number = 1; number <= TAnimationFiles::kFrameFiles; ++number)
        if (const auto name = lookup.FindOptional(TAnimationFiles::FrameFileName(number)))
            use(*name, [&] {
                frames.push_back(std::make_unique<TPackedFile>(lookup.Path(*name), *name));
            });
    bodies.SetPacked(std::move(frames));
}

// The step order matters: all tables must be in `bodies` before MakeCatalogues, which locates
// every body through them. An empty result means the callback stopped the work, whereas failures
// come out as exceptions. `sources` is filled along the way, so after a stop it may be partly set.
std::optional<TGameCatalogues> MakeGameCatalogues(const TGameFileLookup& lookup,
                                                  TCatalogueSources& sources,
                                                  const TMakerProgress& progress) {
    const auto step = [&](int done) { return !progress || progress(done, kSteps); };
    if (!step(0)) return std::nullopt;
    sources.TileData = lookup.Find(kTileDataFile);
    sources.AnimIdx = lookup.Find("anim.idx");
    // Optional: without it the fixed list of bodies stands in.
    sources.MobTypes = lookup.FindOptional(kMobTypesFile).value_or("");
    const TFileBytes tileBytes = lookup.ReadWholeBytes(sources.TileData);
    // The view is built on tileBytes' memory, so tileBytes is kept in scope until the catalogues
    // are made.
    const TTileDataView tiles(tileBytes.Data.get(), tileBytes.Size, sources.TileData);
    std::optional<std::vector<TMobTypeLine>> mobTypes;
    // Only absence is optional here: an error while reading a mobtypes file that exists is not
    // caught.
    if (!sources.MobTypes.empty())
        mobTypes = ReadMobTypes(lookup.Path(sources.MobTypes), sources.MobTypes);
    if (!step(1)) return std::nullopt;
    TAnimBlocks anim = TAnimBlocks::Read(lookup.Path(sources.AnimIdx), sources.AnimIdx);
    CheckDataSize(lookup, "anim.mul", anim, sources.Problems);
    TBodyFiles bodies(std::move(anim));
    if (!step(2)) return std::nullopt;
    AddLaterAnimationFiles(lookup, bodies, sources.Animations, sources.Problems);
    if (mobTypes) bodies.SetTypes(TBodyTypes(*mobTypes));
    if (!step(3)) return std::nullopt;
    // A null pointer, unlike an empty list, selects the fixed list of human bodies.
    TGameCatalogues made = MakeCatalogues(tiles, mobTypes ? &*mobTypes : nullptr, bodies);
    if (!step(4)) return std::nullopt;
    return made;
}

TGameCatalogues MakeGameCatalogues(const TGameFileLookup& lookup, TCatalogueSources& sources) {
    // With an empty callback no step can stop the work, so the optional holds a value whenever the
    // call returns.
    return *MakeGameCatalogues(lookup, sources, {});
}

TCatalogue MakeGameCatalogue(const TGameFileLookup& lookup, TCatalogueSources& sources) {
    return std::move(MakeGameCatalogues(lookup, sources)[TCatalogueKind::People]);
}

TCatalogue MakeGameCatalogue(const std::string& dir, TCatalogueSources& sources) {
    return MakeGameCatalogue(TGameFileLookup(dir, TGameFileLookup::TConfig::Optional), sources);
}

// Only the people's file takes the caller's name; the others keep their fixed names beside it. For
// "out/mine.dat", Sea goes to sea.dat in "out".
std::string CatalogueKindTarget(const std::string& people, TCatalogueKind kind) {
    if (kind == TCatalogueKind::People) return people;
    return InDir(std::filesystem::path(people).parent_path().string(), CatalogueKindFile(kind));
}

// Having a group is not enough to count, since MakeCatalogues gives each creature kind a "Body"
// group even when it found no creature.
bool CatalogueKindWritten(TCatalogueKind kind, const TCatalogue& made) {
    if (kind == TCatalogueKind::People) return true;
    for (const auto& group : made.Groups)
        if (!group.Animations.empty()) return true;
    return false;
}

std::optional<TGameCatalogues> WriteGameCatalogues(const std::string& dir, std::string file,
                                                   const std::vector<TCatalogueKind>& kinds,
                                                   TCatalogueSources& sources,
                                                   const TMakerProgress& progress) {
    if (file.empty()) file = InDir(dir, CatalogueFileName);
    // The game's own files are refused before anything is made.
    const TGameFileLookup lookup(dir, TGameFileLookup::TConfig::Optional);
    const TFileSet gameFiles = lookup.GameFiles();
    // Every target is checked, even for a kind that later proves empty, so a refused name stops
    // the run before the first write.
    for (TCatalogueKind kind : kinds)
        CheckTarget(CatalogueKindTarget(file, kind), gameFiles);
    auto made = MakeGameCatalogues(lookup, sources, progress);
    if (!made) return std::nullopt;
    // `kinds` limits what is written, not what is made or returned. A kind with no animations is
    // skipped, leaving a file already at its target as it was.
    for (TCatalogueKind kind : kinds)
        if (CatalogueKindWritten(kind, (*made)[kind]))
            WriteLines(CatalogueKindTarget(file, kind),
                       CatalogueLines((*made)[kind], sources, kind), gameFiles);
    // The answer is ignored, as the files are already written and there is nothing left to stop.
    if (progress) progress(kSteps, kSteps);
    return made;
}

} // namespace pelmora
