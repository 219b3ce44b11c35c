#include "ImportFixture.h"

#include "core/base/Error.h"
#include "core/data/AnimFileKind.h"
#include "core/data/EntryLayout.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// Checks the patched copy in f.Out against the game: each of `offsets` (entries of the block)
// draws in the new body's block exactly as in the old body's, every other record and every byte
// of the game's data file are the game's.
void ExpectRoundTrip(TImportFixture& f, const std::vector<std::int64_t>& offsets,
                     const std::string& what) {
    const TResource game(InDir(f.Game, "anim.mul"), InDir(f.Game, "anim.idx"));
    const TResource copy(InDir(f.Out, "anim.mul"), InDir(f.Out, "anim.idx"));
    // Both are people, whose blocks the game lays out at 35000 + (body - 400) * 175.
    const std::int64_t from = 35000 + (TImportFixture::kBody - 400) * 175;
    const std::int64_t to = 35000 + (TImportFixture::kNewBody - 400) * 175;
    std::set<std::int64_t> added;
    for (std::int64_t offset : offsets) {
        added.insert(to + offset);
        const auto before = DrawnEntry(game, static_cast<std::int32_t>(from + offset));
        ASSERT_FALSE(before.empty()) << what << " offset " << offset;
        EXPECT_TRUE(SamePictures(before, DrawnEntry(copy, static_cast<std::int32_t>(to + offset))))
            << what << ": offset " << offset;
    }
    const auto gameIndex = ReadWholeFile(InDir(f.Game, "anim.idx"), "");
    const auto copyIndex = ReadWholeFile(InDir(f.Out, "anim.idx"), "");
    for (std::int32_t n = 0; n < copy.Count(); ++n) {
        if (added.count(n)) continue;
        if (n < game.Count()) {
            EXPECT_EQ(std::memcmp(gameIndex.data() + 12 * n, copyIndex.data() + 12 * n, 12), 0)
                << what << ": record " << n;
        } else {
            EXPECT_LE(copy.Entry(n).Length, 0) << what << ": record " << n;
        }
    }
    const auto gameData = ReadWholeFile(InDir(f.Game, "anim.mul"), "");
    const auto copyData = ReadWholeFile(InDir(f.Out, "anim.mul"), "");
    ASSERT_GE(copyData.size(), gameData.size());
    EXPECT_TRUE(std::equal(gameData.begin(), gameData.end(), copyData.begin())) << what;
}

std::vector<std::int64_t> UnmirroredOffsets(const TCatalogue& catalogue, int actions) {
    std::vector<std::int64_t> offsets;
    for (int a = 0; a < actions; ++a)
        for (int step = 0; step < entry::kFacings; ++step)
            offsets.push_back(catalogue.Actions[static_cast<std::size_t>(a)].Offset + step);
    return offsets;
}

} // namespace

// The main promise: every action and facing of the demo body, exported and imported again,
// draws exactly as before, and nothing else of the game's files changes, the game folder not
// even written.
TEST(ImportRoundTrip, EveryActionAndFacingOfTheDemoBodyFromASheetAndFromPngFrames) {
    TImportFixture f;
    TCatalogue catalogue;
    LoadCatalogue(catalogue, f.Game);
    const int actions = static_cast<int>(catalogue.Actions.size());
    const auto offsets = UnmirroredOffsets(catalogue, actions);
    const auto gameBefore = f.GameBytes();

    f.Export(TExportKind::Sheet, TImportFixture::AllViews(actions), "all.png");
    const TImportResult sheet = f.Import({InDir(f.Exported, "all.png")});
    EXPECT_EQ(sheet.Entries.size(), offsets.size());
    EXPECT_EQ(sheet.ReductionError, 0);
    ExpectRoundTrip(f, offsets, "sheet");

    const auto frames =
        f.Export(TExportKind::PngFrames, TImportFixture::AllViews(actions), "walk.png");
    f.Import(frames, {{}, TPoint{64, 96}});
    ExpectRoundTrip(f, offsets, "PNG frames");

    EXPECT_EQ(f.GameBytes(), gameBefore);
}

// Each kind of source for one action's five facings; GIF and WebP hold whole pictures, so
// the centre is given, and frames on an opaque background are cut out by its colour.
TEST(ImportRoundTrip, EachKindOfSource) {
    TImportFixture f;
    TCatalogue catalogue;
    LoadCatalogue(catalogue, f.Game);
    const auto offsets = UnmirroredOffsets(catalogue, 1);
    std::vector<TActionView> walk;
    for (int d = 0; d < entry::kFacings; ++d)
        walk.push_back({0, d});
    const TColor magenta = RGBColor(255, 0, 255);
    const struct {
        const char* name;
        TExportKind kind;
        const char* target;
        bool transparent;
        TImportLook look;
    } cases[] = {
        {"PNG frames", TExportKind::PngFrames, "png.png", true, {{}, TPoint{64, 96}}},
        {"GIF", TExportKind::Gif, "gif.gif", true, {{}, TPoint{64, 96}}},
        {"WebP", TExportKind::WebP, "webp.webp", true, {{}, TPoint{64, 96}}},
        {"sheet and JSON", TExportKind::Sheet, "sheet.png", true, {}},
        {"PNG frames on a key colour",
         TExportKind::PngFrames,
         "key.png",
         false,
         {magenta, TPoint{64, 96}}},
    };
    for (const auto& c : cases) {
        const auto written = f.Export(c.kind, walk, c.target, c.transparent, magenta);
        std::vector<std::string> sources;
        for (const std::string& file : written)
            if (file.size() < 5 || file.substr(file.size() - 5) != ".json") sources.push_back(file);
        f.Import(sources, c.look);
        ExpectRoundTrip(f, offsets, c.name);
    }
}

TEST(ImportRoundTrip, RefusesToWriteIntoTheGameFolder) {
    TImportFixture f;
    const auto frames = f.Export(TExportKind::PngFrames, {{0, 0}}, "walk.png");
    f.Out = f.Game;
    const auto before = f.GameBytes();
    try {
        f.Import(frames, {}, 0);
        FAIL() << "wrote into the game folder";
    } catch (const Error& e) {
        EXPECT_NE(e.message().find("never written"), std::string::npos) << e.message();
    }
    EXPECT_EQ(f.GameBytes(), before);
}

// Body.def draws a body the files lack as another; once the body has frames of its own, the
// line would hide them in the clients that apply it regardless, so the lines say it has to go.
// Without such a line they say nothing of Body.def.
TEST(ImportRoundTrip, TheLinesTellWhenBodyDefsLineForTheBodyMustGo) {
    TImportFixture f;
    const auto frames = f.Export(TExportKind::PngFrames, {{0, 0}}, "walk.png");
    EXPECT_EQ(f.Import(frames, {}, 0).Lines.find("Body.def"), std::string::npos);
    const std::string def = "# body {alternatives} hue\n420 {400, 401} 33\n";
    WriteWholeFile(InDir(f.Game, "Body.def"), {def.begin(), def.end()}, "Body.def");
    const std::string lines = f.Import(frames, {}, 0).Lines;
    EXPECT_NE(lines.find("# Body.def: remove the line of body 420, which draws it as body 400, "
                         "401\n"),
              std::string::npos)
        << lines;
}
