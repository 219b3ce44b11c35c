/*
 * Turns the files of an import request into facings, each a list of frames in order with the entry
 * offset it goes to within a body's block. Run picks a reader by the kind of file; Still, Animated
 * and Sheet then file the decoded pictures under a text key through Facing. Once the sources are
 * read, Finish settles each facing's offset, drops the mirrored directions, refuses two facings
 * for one offset and sorts the frames. Sources without an action in their names work only when the
 * request gives one. One byte budget is shared by the decoding of all the pictures.
 */
#include "import/ImportSources.h"

#include "codec/Format.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/EntryLayout.h"
#include "core/text/Windows1252.h"
#include "import/PictureReaders.h"
#include "import/SheetIndex.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

namespace pelmora {

namespace {
namespace fs = std::filesystem;

// The directions a sheet's tile may name: the five drawn facings and the three mirrored.
constexpr int kDirections = 8;

std::string Stem(const std::string& path) {
    return fs::path(path).stem().string();
}

std::string WithExtension(const std::string& path, const char* extension) {
    return fs::path(path).replace_extension(extension).string();
}

// One facing being gathered: its key while sources are read, its frames with their order.
struct TGathered {
    std::optional<int> CatalogueAction; // from a name or a tile
    int Direction = 0;
    std::string Source;                               // the first file that gave it a frame
    std::vector<std::pair<int, TImportFrame>> Frames; // (order, frame)
};

// Good for one Run: Finish moves the frames out of FOrder. It keeps references to the request and
// the notes, so both must outlive it.
class TGatherer {
public:
    TGatherer(const TImportRequest& request, std::vector<std::string>& notes)
        : FRequest(request), FNotes(notes) {}

    std::vector<TFacingFrames> Run() {
        // Set once a sheet index has been read from the list or from FRequest.Json, so that
        // FRequest.Json is not read a second time.
        bool jsonUsed = false;
        for (const std::string& file : FRequest.Files) {
            // A picture's kind is the codec registry's reading of its ending.
            const TImageFormat* format = FormatOfFile(file);
            const std::string_view kind = format ? format->Name() : std::string_view();
            if (EndsWithIgnoringCase(file, ".json")) {
                Sheet(file, std::nullopt);
                jsonUsed = true;
            } else if (kind == "png") {
                // With Json given, the first PNG is taken as its sheet and later ones are stills.
                // Without it, each PNG with a .json of the same stem beside it is a sheet by
                // itself.
                if (!FRequest.Json.empty() && !jsonUsed) {
                    Sheet(FRequest.Json, file);
                    jsonUsed = true;
                } else if (FRequest.Json.empty() && IsRegularFile(WithExtension(file, ".json"))) {
                    Sheet(WithExtension(file, ".json"), file);
                } else {
                    Still(file, DecodePngPicture(Bytes(file), file, kMaxImportPixels, Frame()));
                }
            } else if (kind == "bmp") {
                Still(file, DecodeBmpPicture(Bytes(file), file, kMaxImportPixels, Frame()));
            } else if (kind == "gif") {
                Animated(file, DecodeGifFrames(Bytes(file), file, kMaxImportPixels, Frame()));
            } else if (kind == "webp") {
                Animated(file, DecodeWebPFrames(Bytes(file), file, kMaxImportPixels, Frame()));
            } else {
                throw Error(file + " is no PNG, BMP, GIF, WebP or sheet index (.json)");
            }
        }
        // No PNG took the index, so the sheet is the one the index itself names.
        if (!FRequest.Json.empty() && !jsonUsed) Sheet(FRequest.Json, std::nullopt);
        return Finish();
    }

private:
    // How a frame's picture is kept, on the run's one budget.
    TKeeping Frame() { return {FRequest.Look, true, &FBudget}; }

    std::vector<std::uint8_t> Bytes(const std::string& file) {
        // Recorded before the read, so a file that cannot be read is recorded too.
        if (FRequest.Read) FRequest.Read->AddFile(file);
        return ReadWholeFile(file, file);
    }

    // Finds the facing of `key` or adds it at the end of FOrder; action, direction and source
    // count only when it is added. The reference holds until the next new facing, which may move
    // FOrder's elements.
    TGathered& Facing(const std::string& key, std::optional<int> action, int direction,
                      const std::string& source) {
        auto it = FByKey.find(key);
        if (it == FByKey.end()) {
            it = FByKey.emplace(key, FOrder.size()).first;
            FOrder.push_back({action, direction, source, {}});
        }
        return FOrder[it->second];
    }

    // Hands out directions 0 to 4 in the order untagged facings turn up, without regard to tagged
    // ones: with the request's action given, a file tagged _d0 and the first untagged facing both
    // claim facing 0, and Finish refuses the second.
    int NextUntaggedDirection(const std::string& source) {
        if (FUntagged == entry::kFacings)
            throw Error(source + ": more than five facings whose names carry no _a<action>_d<"
                                 "direction>");
        return FUntagged++;
    }

    // "<prefix>[_a<A>_d<D>][<n>]", n after "_", "-", "." or right after the prefix
    // (walk_000, walk-1, frame12).
    void Still(const std::string& file, TRgbaPicture picture) {
        // The prefix is lazy, so the tag and the number take all they can: walk_a12_d3_007 gives
        // prefix walk, action 12, direction 3, order 7, while walk_a12_d34 is direction 3, order
        // 4. The digit limits keep std::stoi within int.
        static const std::regex pattern(R"(^(.*?)(?:_a(\d{1,6})_d(\d))?(?:[-_.]?(\d{1,9}))?$)");
        std::smatch m;
        const std::string stem = Stem(file);
        std::regex_match(stem, m, pattern);
        const int order = m[4].matched ? std::stoi(m[4]) : static_cast<int>(FStill++);
        // The folder is part of the key, so equal names in two folders make two facings and do not
        // mix their frames.
        const std::string folder = fs::path(file).parent_path().string();
        if (m[2].matched) {
            TGathered& g = Facing(folder + "/" + m[1].str() + "|" + m[2].str() + "|" + m[3].str(),
                                  std::stoi(m[2]), std::stoi(m[3]), file);
            g.Frames.push_back({order, {file, std::move(picture), {}}});
            return;
        }
        const std::string key = folder + "/" + m[1].str() + "|";
        // A direction is drawn only for a new prefix; otherwise each frame would use one up.
        // walk_0 and walk_1 share direction 0, then run_0 gets direction 1. The 0 passed below is
        // ignored, as the facing exists by then.
        if (!FByKey.count(key)) Facing(key, std::nullopt, NextUntaggedDirection(file), file);
        Facing(key, std::nullopt, 0, file)
            .Frames.push_back({order, {file, std::move(picture), {}}});
    }

    void Animated(const std::string& file, std::vector<TRgbaPicture> pictures) {
        // The tag must end the stem here, since the frame order comes from the file itself and not
        // from a number in its name.
        static const std::regex pattern(R"(^(.*?)_a(\d{1,6})_d(\d)$)");
        std::smatch m;
        const std::string stem = Stem(file);
        TGathered& g = std::regex_match(stem, m, pattern)
                           ? Facing(file, std::stoi(m[2]), std::stoi(m[3]), file)
                           : Facing(file, std::nullopt, NextUntaggedDirection(file), file);
        for (std::size_t f = 0; f < pictures.size(); ++f)
            g.Frames.push_back(
                {static_cast<int>(f),
                 {file + " frame " + std::to_string(f), std::move(pictures[f]), {}}});
    }

    void Sheet(const std::string& json, std::optional<std::string> image) {
        const auto text = Bytes(json);
        const TSheetIndex index = ParseSheetIndex(std::string(text.begin(), text.end()), json);
        if (!image) {
            if (index.Image.empty()) throw Error(json + " names no sheet (\"image\")");
            // The index's image is relative to the index's own folder, not to the working
            // directory.
            image = (fs::path(json).parent_path() / index.Image).string();
        }
        // A tile names a catalogue's action and one of the eight directions; anything else
        // would land on another action's entries. Refused before the sheet is read.
        for (const TSheetTile& tile : index.Tiles) {
            const std::string name = *image + " tile " + std::to_string(tile.Action) + "/" +
                                     std::to_string(tile.Direction) + "/" +
                                     std::to_string(tile.Frame);
            if (tile.Direction < 0 || tile.Direction >= kDirections)
                throw Error(name + ": direction " + std::to_string(tile.Direction) +
                            " is none of 0 to " + std::to_string(kDirections - 1));
            // Without a catalogue only negative actions are refused here; OffsetOf then demands
            // the request's action.
            const TCatalogue* catalogue = FRequest.Catalogue;
            if (tile.Action < 0 ||
                (catalogue && tile.Action >= static_cast<int>(catalogue->Actions.size())))
                throw Error(name + ": the catalogue has no action " + std::to_string(tile.Action));
        }
        std::vector<TImportFrame> frames;
        {
            const TRgbaPicture sheet = DecodePngPicture(Bytes(*image), *image, kMaxImportPixels,
                                                        {FRequest.Look, false, &FBudget});
            frames = CutSheet(sheet, index, *image, kMaxImportPixels, Frame());
            // Must stand inside this block, while the sheet still exists to give its size; the
            // room then serves the pictures read after it.
            FBudget += static_cast<std::int64_t>(sheet.Rgba.size()); // the sheet goes
        }
        for (std::size_t t = 0; t < frames.size(); ++t) {
            // CutSheet keeps the tiles' order.
            const TSheetTile& tile = index.Tiles[t];
            TImportFrame& frame = frames[t];
            Facing(*image + "|" + std::to_string(tile.Action) + "|" +
                       std::to_string(tile.Direction),
                   tile.Action, tile.Direction, *image)
                .Frames.push_back({tile.Frame, std::move(frame)});
        }
    }

    // Gives the facing's entry offset in the block, and in `gameAction` the action number used in
    // messages. The request's action wins over the source's: action 3, direction 2 gives 3 * 5 + 2
    // = 17. Tiles of two catalogue actions with the same direction then meet at one offset, which
    // Finish refuses. The direction must be below kFacings, or the offset would fall in the next
    // action.
    std::int64_t OffsetOf(const TGathered& g, int& gameAction) const {
        if (FRequest.Action) {
            gameAction = *FRequest.Action;
            return std::int64_t{gameAction} * entry::kFacings + g.Direction;
        }
        if (!g.CatalogueAction)
            throw Error(g.Source + ": its name says no action; give the game's action (--action)");
        const TCatalogue* catalogue = FRequest.Catalogue;
        if (!catalogue)
            throw Error(g.Source + ": action " + std::to_string(*g.CatalogueAction) +
                        " is the catalogue's, and the game folder has no pelmora.dat; give the "
                        "game's action (--action)");
        // Sheet has checked its tiles already, but an action from a file name is first checked
        // here.
        if (*g.CatalogueAction < 0 ||
            *g.CatalogueAction >= static_cast<int>(catalogue->Actions.size()))
            throw Error(g.Source + ": the catalogue has no action " +
                        std::to_string(*g.CatalogueAction));
        // The catalogue gives the offset of the action's first facing: an Offset of 35 is game
        // action 7, and its direction 2 lands at 37.
        const std::int64_t offset =
            catalogue->Actions[static_cast<std::size_t>(*g.CatalogueAction)].Offset;
        gameAction = static_cast<int>(offset / entry::kFacings);
        return offset + g.Direction;
    }

    std::vector<TFacingFrames> Finish() {
        std::vector<TFacingFrames> facings;
        std::map<std::int64_t, std::string> taken;
        for (TGathered& g : FOrder) {
            // Directions 5, 6 and 7 mirror 3, 2 and 1. They are skipped before OffsetOf, so a
            // mirrored facing does not fail for want of an action.
            if (g.Direction >= entry::kFacings) {
                FNotes.push_back(g.Source + ": direction " + std::to_string(g.Direction) +
                                 " is drawn mirrored from direction " +
                                 std::to_string(8 - g.Direction) + "; skipped");
                continue;
            }
            int gameAction = 0;
            const std::int64_t offset = OffsetOf(g, gameAction);
            // Different keys can reach one offset, as walk_a1_d2 and run_a1_d2 do; without this
            // the later facing would replace the earlier in the callers' map of entries.
            if (const auto it = taken.find(offset); it != taken.end())
                throw Error(g.Source + ": " + it->second + " already gave action " +
                            std::to_string(gameAction) + " facing " + std::to_string(g.Direction));
            taken.emplace(offset, g.Source);
            // Numeric order puts walk_10 after walk_2. Frames with equal numbers keep the order
            // they were read in.
            std::stable_sort(g.Frames.begin(), g.Frames.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            TFacingFrames facing;
            facing.Offset = offset;
            facing.Name = "action " + std::to_string(gameAction) + " facing " +
                          std::to_string(g.Direction) + " (" + g.Source + ")";
            for (auto& [order, frame] : g.Frames)
                facing.Frames.push_back(std::move(frame));
            facings.push_back(std::move(facing));
        }
        return facings;
    }

    const TImportRequest& FRequest;
    std::vector<std::string>& FNotes;
    // Key to position in FOrder; positions stay right as FOrder grows, where pointers would not.
    std::map<std::string, std::size_t> FByKey;
    // In order of first appearance, which is the order the facings are returned in.
    std::vector<TGathered> FOrder;
    int FUntagged = 0;
    std::size_t FStill = 0;
    // Bytes left for pictures. Frame() hands out its address, so a TKeeping must not outlive the
    // gatherer.
    std::int64_t FBudget = kMaxKeptBytes;
};
} // namespace

// The result is empty when there are no sources or when all of them are mirrored directions;
// RunImport and EncodeTrial turn that into an error. Notes are appended to `notes`, and those
// callers tell them only after a return without an error.
std::vector<TFacingFrames> GatherFacings(const TImportRequest& request,
                                         std::vector<std::string>& notes) {
    return TGatherer(request, notes).Run();
}

} // namespace pelmora
