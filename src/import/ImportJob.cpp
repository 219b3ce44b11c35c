#include "import/ImportJob.h"

#include "catalogue/Catalogue.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "core/data/AnimationFiles.h"
#include "core/data/BodyConv.h"
#include "core/data/BodyLayout.h"
#include "core/data/EntryLayout.h"
#include "core/tables/MobTypes.h"
#include "import/PackedOut.h"
#include "import/PatchedCopy.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sys/stat.h>

namespace pelmora {

namespace {

std::optional<TFileId> FolderId(const std::string& path) {
    struct stat st {};
    if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return std::nullopt;
    return TFileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void MakeOut(const TImportJob& job, const TUOData& data) {
    if (!FolderId(job.Out) && mkdir(job.Out.c_str(), 0755) != 0)
        throw Error(msg::CannotCreateFile(job.Out));
    const auto out = FolderId(job.Out);
    if (!out) throw Error(msg::CannotCreateFile(job.Out));
    std::vector<std::string> game{job.Game};
    if (!data.DataPath.empty()) game.push_back(InDir(job.Game, data.DataPath));
    for (const std::string& folder : game)
        if (FolderId(folder) == out)
            throw Error(job.Out + " is the game's own folder, which is never written; "
                                  "give another output folder");
}

// The layout the game gives `body`'s block in the index-and-data files: mobtypes.txt's type and
// flags for it, or the defaults by range.
TBodyLayout LayoutOf(const TUOData& data, std::int32_t body) {
    return data.AnimationFiles ? data.AnimationFiles->Types().Layout(body)
                               : TBodyTypes().Layout(body);
}

std::string Tag(TAnimFile file) {
    return file == TAnimFile::Anim ? "anim" : AnimFileTag(file);
}

// Where the new entries go: the block's first entry in the file's numbering and its size.
struct TBlock {
    std::int64_t Base = 0;
    std::int64_t Size = 0;
    std::string Name; // the body's block in a file, for messages
    Error Past(const std::string& facing) const {
        return Error(facing + ": the " + Name + " holds " + std::to_string(Size / entry::kFacings) +
                     " actions");
    }
};

// The body's block in job.File (laid out by its mobtypes.txt type; a packed body's is
// body * kPackedBlock), or the one job.Base names. Fails naming a body without one.
TBlock BlockOf(const TImportJob& job, const TUOData& data) {
    const bool packed = job.File == TAnimFile::Packed;
    const TBodyLayout layout = LayoutOf(data, job.Body);
    TBlock block;
    block.Base = job.Base ? *job.Base
                 : packed ? std::int64_t{job.Body} * kPackedBlock
                          : LayoutBlock(layout, job.Body);
    block.Size = packed ? kPackedBlock : LayoutBlockSize(layout);
    const std::string dataName = packed ? "the AnimationFrame containers" : AnimDataName(job.File);
    block.Name = "block of body " + std::to_string(job.Body) + " in " + dataName;
    if (packed && job.Body >= TPackedAnimEntries::kBodies)
        throw Error("body " + std::to_string(job.Body) +
                    " is past the AnimationFrame containers' "
                    "last (" +
                    std::to_string(TPackedAnimEntries::kBodies - 1) + ")");
    if (packed && block.Base != std::int64_t{job.Body} * kPackedBlock)
        throw Error("the AnimationFrame containers hold body " + std::to_string(job.Body) +
                    " at entry " + std::to_string(std::int64_t{job.Body} * kPackedBlock) + " only");
    if (job.Body > kLastBody)
        throw Error("body " + std::to_string(job.Body) + " is past the game's last (" +
                    std::to_string(kLastBody) + ")");
    if (block.Base < 0 || block.Size <= 0 || job.Body < 0)
        throw Error("body " + std::to_string(job.Body) + " has no block in " + dataName);
    // The game draws another body from this block through bodyconv.def: writing it would change
    // that body, as a packed import refuses to hide a body's action in the containers.
    if (!packed && job.File != TAnimFile::Anim && !job.Base && !job.Replace && data.AnimationFiles)
        for (const std::int32_t other :
             data.AnimationFiles->BodyConv().BodiesAt({job.File, job.Body}))
            if (other != job.Body)
                throw Error("the " + block.Name + " is body " + std::to_string(other) +
                            "'s through " + kBodyConvFile +
                            " already; choose a free body, or give --replace to write over it");
    return block;
}

TImportResult WriteEntries(const TImportJob& job, const TUOData& data, const TBlock& block,
                           const TTriedEntries& byOffset);

// Encodes each facing (EncodeFacing), telling its colours and centre and the entry it goes to
// (`base` + its offset); returns the entries by offset and raises `reductionError` to the
// largest reduction made.
TTriedEntries EncodeFacings(const std::vector<TFacingFrames>& facings, const TImportLook& look,
                            std::int64_t base, const TImportTell& tell, int& reductionError) {
    TTriedEntries entries;
    for (const TFacingFrames& facing : facings) {
        TEncodedFacing encoded = EncodeFacing(facing.Frames, look, facing.Name);
        std::string colours = std::to_string(encoded.Colours) + " colours";
        if (encoded.ReductionError > 0) {
            colours += ", reduced to 256 (no channel moved by more than " +
                       std::to_string(encoded.ReductionError) + ")";
            reductionError = std::max(reductionError, encoded.ReductionError);
        } else {
            colours += ", exact";
        }
        const TPoint first = encoded.Anchors.empty() ? TPoint{} : encoded.Anchors.front();
        tell(facing.Name + ": " + std::to_string(facing.Frames.size()) + " frames, " + colours +
             ", centre " + std::to_string(first.X) + "," + std::to_string(first.Y) + " -> entry " +
             std::to_string(base + facing.Offset));
        entries[facing.Offset] = std::move(encoded.Entry);
    }
    return entries;
}

// The body's actions as one new container, numbered after the game's: the first of
// AnimationFrame1.uop to AnimationFrame6.uop the folder lacks. The readers search the
// containers in number order and take the first that holds an action, so an action a container
// searched earlier holds would hide the new one: that is refused.
void WritePackedImport(const TImportJob& job, const TUOData& data, const TNewEntries& entries,
                       TImportResult& result) {
    int number = 0;
    for (int n = 1; n <= TAnimationFiles::kFrameFiles && number == 0; ++n)
        if (!data.FindOptionalDataFile(TAnimationFiles::FrameFileName(n))) number = n;
    if (number == 0)
        throw Error("the game folder has all of AnimationFrame1.uop to AnimationFrame" +
                    std::to_string(TAnimationFiles::kFrameFiles) +
                    ".uop; a new container has no number left");
    const std::string fileName = TAnimationFiles::FrameFileName(number);

    std::map<std::int32_t, std::array<std::vector<std::uint8_t>, entry::kFacings>> actions;
    for (const auto& [n, bytes] : entries) {
        const auto within = static_cast<std::int32_t>(n - std::int64_t{job.Body} * kPackedBlock);
        actions[within / entry::kFacings][static_cast<std::size_t>(within % entry::kFacings)] =
            bytes;
    }
    const TPackedAnimEntries* game = data.AnimationFiles ? data.AnimationFiles->Packed() : nullptr;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> written;
    for (const auto& [action, facings] : actions) {
        const std::string name = PackedActionName(job.Body, action);
        if (game && game->HasAction(job.Body, action))
            throw Error("action " + std::to_string(action) + " of body " +
                        std::to_string(job.Body) +
                        " is in the game's AnimationFrame containers "
                        "already, which are read before " +
                        fileName + "; choose a free body");
        written.emplace_back(name, PackedActionOf(facings, static_cast<std::uint16_t>(action),
                                                  "action " + std::to_string(action)));
    }
    const std::string path = InDir(job.Out, fileName);
    WriteWholeFile(path, BuildPackedContainer(written), path, data.HeldFiles());
    result.Written.push_back(path);
}

// What makes the new animation appear, written to Out/lines.txt: bodyconv.def's line for the
// later files, whose bodies the client finds only through it; mobtypes.txt's for a packed body
// that the index-and-data files also draw, which only its flag 0x10000 sends to the containers;
// a note that Body.def's line for the body must go, where it has one; the catalogue's line
// always. Sets result.Lines.
void MakeLines(const TImportJob& job, const TUOData& data, const TBlock& block,
               TImportResult& result) {
    std::string lines;
    const bool packed = job.File == TAnimFile::Packed;
    if (job.File != TAnimFile::Anim && !packed) {
        lines += "# bodyconv.def: body, then its number in anim2 to anim5 (-1: not there)\n";
        lines += std::to_string(job.Body);
        for (TAnimFile f : {TAnimFile::Anim2, TAnimFile::Anim3, TAnimFile::Anim4, TAnimFile::Anim5})
            lines += "\t" + (f == job.File ? std::to_string(job.Body) : std::string("-1"));
        lines += "\n";
    }
    if (packed && data.AnimationFiles) {
        const TAnimationFiles& files = *data.AnimationFiles;
        const TBodyBlock block = files.Locate(job.Body);
        const TEntrySource* source = files.Source(block.File);
        TMemoryStream scratch;
        bool indexed = false;
        for (std::int64_t n = block.First;
             source && n >= 0 && n < block.First + LayoutBlockSize(block.Layout) &&
             n < source->Count() && !indexed;
             ++n)
            indexed = source->Frames(n, scratch).has_value();
        const std::uint32_t flags = files.Types().Flags(job.Body);
        if (indexed && (flags & mobflag::kPreferPacked) == 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", flags | mobflag::kPreferPacked);
            lines += "# mobtypes.txt: body, type, flags (0x10000: drawn from the AnimationFrame "
                     "containers)\n";
            lines += std::to_string(job.Body) + "\t" + MobTypeName(files.Types().Type(job.Body)) +
                     "\t" + hex + "\n";
        }
    }
    // Body.def is for bodies the files lack: a line for the body draws it as another in the
    // clients that apply it whatever the files hold, so it has to go.
    if (data.AnimationFiles)
        if (const TBodyDef::TSubstitute* substitute =
                data.AnimationFiles->BodyDef().Find(job.Body)) {
            std::string as;
            for (std::int32_t alternative : substitute->Alternatives)
                as += (as.empty() ? "" : ", ") + std::to_string(alternative);
            lines += "# Body.def: remove the line of body " + std::to_string(job.Body) +
                     ", which draws it as body " + (as.empty() ? std::string("-") : as) + "\n";
        }
    const std::int64_t base = block.Base;
    lines += "# pelmora.dat: an animation line under its layer group\n";
    lines += "  \"Imported " + std::to_string(job.Body) + "\"," + std::to_string(base) + "," +
             std::to_string(job.Body) +
             (job.File == TAnimFile::Anim ? std::string() : "," + Tag(job.File)) + "\n";
    result.Lines = lines;
}

std::string LinesFile(const TImportJob& job) {
    return InDir(job.Out, "lines.txt");
}

} // namespace

std::string AnimIndexName(TAnimFile file) {
    return Tag(file) + ".idx";
}

std::string AnimDataName(TAnimFile file) {
    return Tag(file) + ".mul";
}

TImportResult RunImport(const TImportJob& job, const TImportTell& tell) {
    if (job.File == TAnimFile::Unknown) throw Error("unknown animation file");
    const TUOData data(job.Game);
    MakeOut(job, data);

    TCatalogue catalogue;
    bool haveCatalogue = false;
    if (FindFileAnyCase(job.Game.empty() ? "." : job.Game, CatalogueFileName)) {
        try {
            LoadCatalogue(catalogue, job.Game);
            haveCatalogue = true;
        } catch (const Error& e) {
            tell("pelmora.dat left aside: " + e.message());
        }
    }

    std::vector<std::string> notes;
    TImportRequest request{job.Frames, job.Json, job.Action, haveCatalogue ? &catalogue : nullptr};
    request.Look = job.Look;
    const std::vector<TFacingFrames> facings = GatherFacings(request, notes);
    for (const std::string& note : notes)
        tell(note);
    if (facings.empty()) throw Error("no frames to import");

    const TBlock block = BlockOf(job, data);
    for (const TFacingFrames& facing : facings)
        if (facing.Offset < 0 || facing.Offset >= block.Size) throw block.Past(facing.Name);
    int reduction = 0;
    const TTriedEntries byOffset = EncodeFacings(facings, job.Look, block.Base, tell, reduction);
    TImportResult result = WriteEntries(job, data, block, byOffset);
    result.ReductionError = reduction;
    return result;
}

TImportResult WriteTried(const TImportJob& job, const TTriedEntries& entries) {
    if (job.File == TAnimFile::Unknown) throw Error("unknown animation file");
    const TUOData data(job.Game);
    MakeOut(job, data);
    const TBlock block = BlockOf(job, data);
    for (const auto& [offset, bytes] : entries)
        if (offset < 0 || offset >= block.Size)
            throw block.Past("action " + std::to_string(offset / entry::kFacings) + " facing " +
                             std::to_string(offset % entry::kFacings));
    return WriteEntries(job, data, block, entries);
}

namespace {

TImportResult WriteEntries(const TImportJob& job, const TUOData& data, const TBlock& block,
                           const TTriedEntries& byOffset) {
    TImportResult result;
    TNewEntries entries;
    for (const auto& [offset, bytes] : byOffset) {
        entries[block.Base + offset] = bytes;
        result.Entries.push_back(block.Base + offset);
    }
    MakeLines(job, data, block, result);
    if (job.File == TAnimFile::Packed) {
        WritePackedImport(job, data, entries, result);
        WriteWholeFile(LinesFile(job), {result.Lines.begin(), result.Lines.end()}, LinesFile(job),
                       data.HeldFiles());
        result.Written.push_back(LinesFile(job));
        return result;
    }

    const std::string indexName = AnimIndexName(job.File);
    const std::string dataName = AnimDataName(job.File);
    TPatchedPair pair;
    // Found as the data set finds game files: named relative to the game folder.
    if (const auto name = data.FindOptionalDataFile(indexName)) pair.Index = InDir(job.Game, *name);
    if (const auto name = data.FindOptionalDataFile(dataName)) pair.Data = InDir(job.Game, *name);
    if (pair.Index.has_value() != pair.Data.has_value())
        throw Error(msg::NotFound(pair.Index ? dataName : indexName));
    pair.IndexCopy = InDir(job.Out, indexName);
    pair.DataCopy = InDir(job.Out, dataName);
    pair.After = TPatchedPair::TBeside{LinesFile(job), result.Lines};
    WritePatchedPair(pair, entries, data.HeldFiles());
    result.Written = {pair.DataCopy, pair.IndexCopy, LinesFile(job)};
    return result;
}

} // namespace

TTriedEntries EncodeTrial(const TImportRequest& given, const TImportLook& look,
                          const TImportTell& tell) {
    std::vector<std::string> notes;
    TImportRequest request = given;
    request.Look = look;
    const std::vector<TFacingFrames> facings = GatherFacings(request, notes);
    for (const std::string& note : notes)
        tell(note);
    if (facings.empty()) throw Error("no frames to import");
    for (const TFacingFrames& facing : facings)
        if (facing.Offset < 0 || facing.Offset >= kPackedBlock)
            throw Error(facing.Name + ": no block holds more than " +
                        std::to_string(kPackedBlock / entry::kFacings) + " actions");
    int reduction = 0;
    return EncodeFacings(facings, look, 0, tell, reduction);
}

std::vector<std::string> ListFreeBlocks(const TUOData& data, TAnimFile file) {
    if (file == TAnimFile::Packed)
        throw Error("the AnimationFrame containers have no blocks to list: a body is free there "
                    "for every action they lack");
    const TEntrySource* source = data.AnimationFiles ? data.AnimationFiles->Source(file) : nullptr;
    if (file == TAnimFile::Anim) source = data.AnimEntries.get();
    if (!source) throw Error(msg::NotFound(AnimIndexName(file)));
    std::vector<std::string> lines;
    TMemoryStream scratch;
    const std::int64_t count = source->Count();
    // The index's records are read a stretch at a time, in order, and only an entry whose record
    // gives it bytes is asked of the source: a large index is never held whole.
    std::optional<TFileStream> index;
    if (const auto name = data.FindOptionalDataFile(AnimIndexName(file)))
        index.emplace(InDir(data.Folder(), *name), *name);
    std::vector<std::uint8_t> records;
    std::int64_t recordsFrom = 0;
    constexpr auto kRecord = static_cast<std::int64_t>(entry::kIndexRecordSize);
    const auto held = [&](std::int64_t n) {
        constexpr std::int64_t kStretch = 4096;
        const auto have = static_cast<std::int64_t>(records.size());
        if (index && (n < recordsFrom || n >= recordsFrom + have / kRecord)) {
            recordsFrom = n;
            records.resize(static_cast<std::size_t>(kStretch * kRecord));
            const std::int64_t got = index->ReadAt(n * kRecord, records.data(), records.size());
            records.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        }
        const std::int64_t at = (n - recordsFrom) * kRecord;
        if (index && at + kRecord <= static_cast<std::int64_t>(records.size()) &&
            le::I32(records.data() + at + 4) <= 0)
            return false;
        return source->Frames(n, scratch).has_value();
    };
    // Free bodies in a row whose blocks follow each other make one line.
    std::int32_t firstBody = -1, lastBody = -1;
    std::int64_t firstEntry = 0, lastEntry = 0;
    const auto flush = [&] {
        if (firstBody < 0) return;
        lines.push_back(
            (firstBody == lastBody
                 ? "body " + std::to_string(firstBody)
                 : "bodies " + std::to_string(firstBody) + " to " + std::to_string(lastBody)) +
            ": entries " + std::to_string(firstEntry) + " to " + std::to_string(lastEntry));
        firstBody = -1;
    };
    for (std::int32_t body = 0; body <= kLastBody; ++body) {
        const TBodyLayout layout = LayoutOf(data, body);
        const std::int64_t first = LayoutBlock(layout, body);
        const std::int64_t size = LayoutBlockSize(layout);
        // A body below its layout's range has no block.
        if (first < 0 || size <= 0) continue;
        if (first >= count) {
            flush();
            lines.push_back("body " + std::to_string(body) + " on: entries from " +
                            std::to_string(first) + ", past the index's end");
            break;
        }
        bool empty = true;
        for (std::int64_t n = first; n < first + size && n < count && empty; ++n)
            if (held(n)) empty = false;
        if (!empty || (firstBody >= 0 && first != lastEntry + 1)) flush();
        if (!empty) continue;
        if (firstBody < 0) {
            firstBody = body;
            firstEntry = first;
        }
        lastBody = body;
        lastEntry = first + size - 1;
    }
    flush();
    return lines;
}

} // namespace pelmora
