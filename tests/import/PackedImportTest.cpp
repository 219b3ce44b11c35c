#include "ImportFixture.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/AnimEncoder.h"
#include "core/data/AnimationFiles.h"
#include "core/data/EntryLayout.h"
#include "core/data/PackedAnimEntries.h"
#include "core/data/PackedFrames.h"
#include "core/packed/Lookup3.h"
#include "core/packed/PackedFile.h"
#include "demo/LaterFiles.h"
#include "import/PackedOut.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

constexpr std::int32_t kUopBody = 1200; // in no file of the demo folders

TImportResult ImportUop(TImportFixture& f, const std::vector<std::string>& frames,
                        std::int32_t body = kUopBody, std::optional<int> action = std::nullopt) {
    TImportJob job;
    job.Game = f.Game;
    job.Out = f.Out;
    job.Body = body;
    job.File = TAnimFile::Packed;
    job.Frames = frames;
    job.Action = action;
    return RunImport(job, [](const std::string&) {});
}

// Entry `n` of a source drawn frame by frame (each with the palette of its own frame), mirrored
// and not, as DrawnEntry draws an index's.
std::vector<TBitmap24> DrawnFrames(const TEntrySource& source, std::int64_t n) {
    TMemoryStream entry;
    std::vector<TBitmap24> pictures;
    std::int32_t count = 0;
    source.Read(n, entry);
    if (!ReadFrameCount(entry, count)) return pictures;
    for (std::int32_t f = 0; f < count; ++f) {
        source.ReadForFrame(n, static_cast<std::uint32_t>(f), entry);
        for (bool mirror : {false, true}) {
            TBitmap24& canvas = pictures.emplace_back(128, 128);
            canvas.Fill(RGBColor(255, 0, 255));
            DrawAnimFrame(entry, canvas, 64, 96, mirror, 0, f);
        }
    }
    return pictures;
}

// A one-frame entry: a 2 x 1 figure of palette colours 0 and 1 standing at (0, 0).
std::vector<std::uint8_t> TinyEntry(std::uint16_t colour1) {
    TAnimEntryData data;
    data.Palette[0] = 0x0000; // black
    data.Palette[1] = colour1;
    data.Frames.push_back(FrameFromIndexes({{0, 1}}, 0));
    return BuildAnimEntry(data);
}

} // namespace

// Every demo action and facing imported into a container: read back by the viewer's own
// container reader, each facing draws exactly as the game's anim.mul entry it was exported
// from, and the game folder is not written.
TEST(PackedImport, EveryActionOfTheDemoBodyDrawsFromTheNewContainer) {
    TImportFixture f;
    TCatalogue catalogue;
    LoadCatalogue(catalogue, f.Game);
    const int actions = static_cast<int>(catalogue.Actions.size());
    const auto before = f.GameBytes();
    f.Export(TExportKind::Sheet, TImportFixture::AllViews(actions), "all.png");
    const TImportResult result = ImportUop(f, {InDir(f.Exported, "all.png")});

    const std::string container = InDir(f.Out, "AnimationFrame1.uop");
    EXPECT_EQ(result.Written, (std::vector<std::string>{container, InDir(f.Out, "lines.txt")}));
    EXPECT_EQ(result.Lines, "# pelmora.dat: an animation line under its layer group\n"
                            "  \"Imported 1200\",1200000,1200,uop\n");
    // The viewer's way in: a copy of the game folder with the new container beside its files.
    const std::string copy = f.Dir / "copy";
    std::filesystem::copy(f.Game, copy);
    std::filesystem::copy_file(container, InDir(copy, "AnimationFrame1.uop"));
    const TUOData data(copy);
    ASSERT_TRUE(data.AnimationFiles && data.AnimationFiles->Packed());
    const TPackedAnimEntries& packed = *data.AnimationFiles->Packed();
    const TResource game(InDir(f.Game, "anim.mul"), InDir(f.Game, "anim.idx"));
    for (int a = 0; a < actions; ++a) {
        const std::int32_t offset = catalogue.Actions[static_cast<std::size_t>(a)].Offset;
        EXPECT_TRUE(packed.HasAction(kUopBody, offset / entry::kFacings)) << a;
        for (int step = 0; step < entry::kFacings; ++step) {
            const auto expected = DrawnEntry(game, 35000 + offset + step);
            ASSERT_FALSE(expected.empty());
            EXPECT_TRUE(SamePictures(
                expected,
                DrawnFrames(packed, std::int64_t{kUopBody} * kPackedBlock + offset + step)))
                << "action " << a << " facing " << step;
        }
    }
    EXPECT_EQ(f.GameBytes(), before);
}

// A folder that has AnimationFrame1.uop gets AnimationFrame2.uop, searched after it; an action
// the game's containers hold already would stay hidden behind it, so it is refused. A body the
// index files also draw needs mobtypes.txt's flag to be drawn from the containers.
TEST(PackedImport, NumbersTheContainerAfterTheGamesAndRefusesHiddenActions) {
    TImportFixture f;
    WriteDemoGame(f.Game, TDemoLayout::Packed);
    const auto frames = f.Export(TExportKind::PngFrames, {{0, 0}}, "walk.png");

    const TImportResult result = ImportUop(f, frames, 400, 3);
    EXPECT_EQ(result.Written.front(), InDir(f.Out, "AnimationFrame2.uop"));
    EXPECT_NE(result.Lines.find("400\tHUMAN\t10000\n"), std::string::npos) << result.Lines;

    try {
        ImportUop(f, frames, demo::kPackedBody, 0);
        FAIL() << "an action hidden by the game's container was written";
    } catch (const Error& e) {
        EXPECT_NE(e.message().find("action 0 of body 1001 is in the game's AnimationFrame "
                                   "containers already"),
                  std::string::npos)
            << e.message();
    }
}

// The action entry, against its published layout:
//   0  "AMOU", 28 bytes not read        32 int32 record count     36 uint32 records' start
//   records of 16 bytes: uint16 group, uint16 frame id, 8 bytes, uint32 frame from the record
//   frame: uint16[256] palette, then the anim.mul frame (8-byte header, runs, end marker)
// Facing 0 has one frame and facing 2 one: n = 1, ids 1 and 3; id 5 (the last) gets an empty
// frame so that the readers count one frame a facing.
TEST(PackedImport, ActionEntryLayout) {
    std::array<std::vector<std::uint8_t>, 5> facings;
    facings[0] = TinyEntry(0x7C00);
    facings[2] = TinyEntry(0x03E0);
    const auto bytes = PackedActionOf(facings, 7, "walk");
    ASSERT_GE(bytes.size(), 40u + 3 * 16);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "AMOU");
    EXPECT_EQ(le::I32(bytes.data() + 32), 3);
    EXPECT_EQ(le::U32(bytes.data() + 36), 40u);
    const std::uint16_t ids[] = {1, 3, 5};
    for (int r = 0; r < 3; ++r) {
        const std::uint8_t* record = bytes.data() + 40 + 16 * r;
        EXPECT_EQ(le::U16(record), 7) << r;
        EXPECT_EQ(le::U16(record + 2), ids[r]) << r;
        const std::size_t frame = 40 + 16 * r + le::U32(record + 12);
        ASSERT_LE(frame + 512 + 12, bytes.size());
        const std::uint8_t* palette = bytes.data() + frame;
        const std::uint8_t* header = palette + 512;
        if (r < 2) {
            // Black stays black, with the high bit that keeps it from being transparent.
            EXPECT_EQ(le::U16(palette), 0x8000) << r;
            EXPECT_EQ(le::U16(palette + 2), r == 0 ? 0x7C00 : 0x03E0) << r;
            EXPECT_EQ(le::U16(header + 4), 2) << r; // width
            EXPECT_EQ(le::U16(header + 6), 1) << r; // height
        } else {
            EXPECT_EQ(le::U16(palette), 0);
            EXPECT_EQ(le::U16(header + 4), 0);
            EXPECT_EQ(le::U16(header + 8), 0x7FFF); // the end marker right after the header
            EXPECT_EQ(le::U16(header + 10), 0x7FFF);
        }
    }
    // The project's reader agrees: one frame a facing, facing 1 empty, facing 2 red-less.
    std::vector<std::uint8_t> entry;
    ASSERT_TRUE(PackedFacingEntry(bytes.data(), bytes.size(), 2, entry));
    EXPECT_EQ(le::I32(entry.data() + entry::kFrameCountAt), 1);
    EXPECT_EQ(le::U16(entry.data() + 2), 0x03E0);

    EXPECT_THROW(PackedActionOf({}, 0, "nothing"), Error);
    std::array<std::vector<std::uint8_t>, 5> damaged;
    damaged[0] = {1, 2, 3};
    EXPECT_THROW(PackedActionOf(damaged, 0, "damaged"), Error);
}

// The container, against the layout in PackedLayout.h: header, one block of 100 slots, the
// entry stored right after the block.
TEST(PackedImport, ContainerLayout) {
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
    const auto bytes = BuildPackedContainer({{"build/animationlegacyframe/001200/00.bin", data}});
    ASSERT_EQ(bytes.size(), 0x200u + 12 + 100 * 34 + data.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("MYP\0", 4));
    EXPECT_EQ(le::U32(bytes.data() + 4), 5u);
    EXPECT_EQ(le::U32(bytes.data() + 8), 0xFD23EC43u);
    EXPECT_EQ(le::U64(bytes.data() + 12), 0x200u);
    EXPECT_EQ(le::U32(bytes.data() + 20), 100u);
    EXPECT_EQ(le::U32(bytes.data() + 24), 1u);
    const std::uint8_t* block = bytes.data() + 0x200;
    EXPECT_EQ(le::I32(block), 1);
    EXPECT_EQ(le::U64(block + 4), 0u);
    const std::uint8_t* record = block + 12;
    const std::size_t at = 0x200 + 12 + 100 * 34;
    EXPECT_EQ(le::U64(record), at);
    EXPECT_EQ(le::I32(record + 8), 0);
    EXPECT_EQ(le::I32(record + 12), 5);
    EXPECT_EQ(le::I32(record + 16), 5);
    EXPECT_EQ(le::U64(record + 20), PackedNameHash("build/animationlegacyframe/001200/00.bin"));
    EXPECT_EQ(le::U32(record + 28), 0x00280010u); // Adler-32 of 1 2 3 4 5
    EXPECT_EQ(le::U16(record + 32), 0);
    EXPECT_EQ(
        std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end()),
        data);
}
