/*
 * Checks how a packed action, one block of frames for five facings, is turned into a separate
 * anim.mul style entry for each facing. Most tests build an action with BuildPackedAction, extract
 * a facing through Facing, and compare it with an entry made by BuildAnimEntry, either byte for
 * byte or as pictures drawn by Drawn and compared by Same. Pictures are used where the entries may
 * differ in their bytes but must look alike. The last test goes through container files on disk
 * and the animation sequence that redirects actions.
 */
#include "core/data/PackedFrames.h"
#include "core/data/AnimFrame.h"
#include "core/data/AnimSequence.h"
#include "core/data/PackedAnimEntries.h"
#include "fixture/GameFolder.h"
#include "fixture/TempDir.h"
#include "writers/PackedAnimWriter.h"
#include "writers/PackedWriter.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// A w x h block of palette index `index`, its top-left corner dx columns right of the anchor.
TAnimFrameData Block(int w, int h, int dx, int index) {
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(h),
                                       std::vector<int>(static_cast<std::size_t>(w), index));
    // The second argument is the anchor's column within the block, hence the sign: a corner 1
    // column right of the anchor puts the anchor at column -1.
    return FrameFromIndexes(rows, -dx);
}

TPackedFrameData Frame(std::uint16_t id, TAnimFrameData frame,
                       std::array<std::uint16_t, 256> palette = fixture::TestPalette()) {
    return {id, palette, std::move(frame)};
}

// Extracts one facing, 0 to 4. A refusal is reported but does not stop the test, since a gtest
// ASSERT cannot be used in a function that returns a value; the caller then compares whatever
// entry was left.
std::vector<std::uint8_t> Facing(const std::vector<std::uint8_t>& action, int facing,
                                 std::uint32_t frameCounter = 0) {
    std::vector<std::uint8_t> entry;
    EXPECT_TRUE(PackedFacingEntry(action.data(), action.size(), facing, entry, frameCounter))
        << facing;
    return entry;
}

// An anim.mul entry holding just `frame` under `palette`.
std::vector<std::uint8_t> Own(const std::array<std::uint16_t, 256>& palette,
                              const TAnimFrameData& frame) {
    TAnimEntryData e;
    e.Palette = palette;
    e.Frames.push_back(frame);
    return BuildAnimEntry(e);
}

TMemoryStream Stream(const std::vector<std::uint8_t>& bytes) {
    TMemoryStream s;
    // The size has to be set first, so that Data() has room for the copy.
    s.SetSize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), s.Data());
    return s;
}

// Frame `frame` of an entry drawn on a 40 x 40 bitmap, anchor at (20, 30).
TBitmap24 Drawn(const std::vector<std::uint8_t>& entry, int frame, TColor tint = 0) {
    TBitmap24 bitmap(40, 40);
    // A background that is neither black nor zero makes an undrawn pixel differ from one drawn
    // black, which the transparency test relies on.
    bitmap.Fill(0x123456);
    TMemoryStream s = Stream(entry);
    DrawAnimFrame(s, bitmap, 20, 30, false, tint, frame);
    return bitmap;
}

// Walks the size of the first bitmap only, so the second must be at least as large; Drawn makes
// them all 40 x 40.
bool Same(const TBitmap24& a, const TBitmap24& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

} // namespace

TEST(PackedFrames, EachFacingTakesItsShareOfTheIdsAndAMissingIdIsAnEmptyFrame) {
    // Nine records: two frames a facing (9 / 5 rounds to 2), id 3 missing.
    std::vector<TPackedFrameData> frames;
    // The offset and the colour both depend on the id, so a frame taken from the wrong slot
    // changes the entry's bytes.
    for (std::uint16_t id : {1, 2, 4, 5, 6, 7, 8, 9, 10})
        frames.push_back(Frame(id, Block(3, 2, id - 4, 40 + id)));
    const auto action = BuildPackedAction(frames);
    EXPECT_EQ(PackedFramesPerFacing(9), 2);
    for (int facing = 0; facing < 5; ++facing) {
        TAnimEntryData expected;
        expected.Palette = fixture::TestPalette();
        for (int k = 0; k < 2; ++k) {
            // Facing 1 starts at id 1 * 2 + 0 + 1 = 3, the missing one, so it gets an empty frame
            // followed by id 4.
            const int id = facing * 2 + k + 1;
            expected.Frames.push_back(id == 3 ? TAnimFrameData{} : Block(3, 2, id - 4, 40 + id));
        }
        EXPECT_EQ(Facing(action, facing), BuildAnimEntry(expected)) << facing;
    }
}

TEST(PackedFrames, FramesPerFacingRoundCountsOverFive) {
    // The quotient is rounded to the nearest whole number but not below one: 12 / 5 = 2.4 gives 2,
    // 13 / 5 = 2.6 gives 3, and 1 / 5 = 0.2 still gives 1.
    const std::pair<std::int32_t, std::int32_t> rows[] = {{1, 1},  {2, 1},   {5, 1},   {12, 2},
                                                          {13, 3}, {50, 10}, {52, 10}, {53, 11}};
    for (const auto& [count, perFacing] : rows)
        EXPECT_EQ(PackedFramesPerFacing(count), perFacing) << count;
}

TEST(PackedFrames, FramesWithTheirOwnPalettesDrawAsFromTheirOwnEntries) {
    // Both frames use index 50 for different colours, so drawing both with either frame's palette
    // would give a wrong picture. An entry has a single palette, which is why the frame about to
    // be shown must be told to PackedFacingEntry through the counter.
    auto red = fixture::TestPalette(), blue = fixture::TestPalette();
    red[50] = 0x7C00;  // red
    red[51] = 0x4210;  // a grey the tint acts on
    blue[50] = 0x001F; // blue where the other frame has red
    blue[60] = 0x7C00; // and red at another place
    TAnimFrameData first = Block(4, 3, -2, 50);
    first.Runs.push_back(MakeRun(-1, 3, {51, 51}));
    TAnimFrameData second = Block(2, 5, 0, 50);
    second.Runs.push_back(MakeRun(-1, -5, {60, 50}));
    // Ten records: two frames a facing, the first facing's two with different palettes.
    std::vector<TPackedFrameData> frames = {Frame(1, first, red), Frame(2, second, blue)};
    // These fill ids 3 to 10, the other four facings, and bring the count to ten; with the first
    // two records alone there would be one frame a facing.
    for (std::uint16_t id = 3; id <= 10; ++id)
        frames.push_back(Frame(id, Block(1, 1, 0, 7), red));
    const auto action = BuildPackedAction(frames);
    for (TColor tint : {0, 0x40C0FF}) {
        // The counter picks the frame modulo the facing's two.
        EXPECT_TRUE(Same(Drawn(Facing(action, 0, 0), 0, tint), Drawn(Own(red, first), 0, tint)))
            << tint;
        // Counter 7 modulo 2 is 1, so the entry is made for the second frame, and that is the one
        // drawn.
        EXPECT_TRUE(Same(Drawn(Facing(action, 0, 7), 1, tint), Drawn(Own(blue, second), 0, tint)))
            << tint;
    }
}

TEST(PackedFrames, EveryFrameDrawsExactlyWhateverColoursTheFacingUsesInAll) {
    // Two frames of 200 colours each, none shared: 400 colours in the facing.
    std::array<std::uint16_t, 256> a{}, b{};
    // Ten rows of twenty make 200 pixels, each with an index of its own from 1 to 200, so one
    // wrongly mapped colour is enough to fail the comparison.
    std::vector<std::vector<int>> rows(10, std::vector<int>(20));
    for (int i = 0; i < 200; ++i) {
        // The ranges do not meet: a runs from 0x0400 to 0x0655, b from 0x5001 to 0x53E4. None of
        // the values is 0, which packed frames treat as transparent.
        a[static_cast<std::size_t>(i + 1)] = static_cast<std::uint16_t>(0x0400 + 3 * i);
        b[static_cast<std::size_t>(i + 1)] = static_cast<std::uint16_t>(0x5000 + 5 * i + 1);
        rows[static_cast<std::size_t>(i / 20)][static_cast<std::size_t>(i % 20)] = i + 1;
    }
    const TAnimFrameData picture = FrameFromIndexes(rows, 10);
    // Mirroring the rows gives the second frame a different layout as well as different colours.
    auto reversed = rows;
    for (auto& row : reversed)
        std::reverse(row.begin(), row.end());
    const TAnimFrameData other = FrameFromIndexes(reversed, 10);
    std::vector<TPackedFrameData> frames = {Frame(1, picture, a), Frame(2, other, b)};
    for (std::uint16_t id = 3; id <= 10; ++id)
        frames.push_back(Frame(id, Block(1, 1, 0, 7)));
    const auto action = BuildPackedAction(frames);
    EXPECT_TRUE(Same(Drawn(Facing(action, 0, 0), 0), Drawn(Own(a, picture), 0)));
    EXPECT_TRUE(Same(Drawn(Facing(action, 0, 1), 1), Drawn(Own(b, other), 0)));
}

TEST(PackedFrames, MissingIdsBetweenRecordsCountTowardsTheFramesPerFacing) {
    // Records 1, 2, 3 and 10 in file order: six ids missing between 3 and 10, so ten slots and
    // two frames a facing (four records alone would make one).
    std::vector<TPackedFrameData> frames;
    for (std::uint16_t id : {1, 2, 3, 10})
        frames.push_back(Frame(id, Block(2, 2, 0, 40 + id)));
    const auto action = BuildPackedAction(frames);
    // With two slots a facing, facing f covers ids 2f + 1 and 2f + 2: facing 1 has 3 and the
    // missing 4, facing 2 the missing 5 and 6, facing 4 the missing 9 and then 10.
    const struct {
        int Facing;
        int First, Second; // ids, 0: an empty frame
    } rows[] = {{0, 1, 2}, {1, 3, 0}, {2, 0, 0}, {4, 0, 10}};
    for (const auto& row : rows) {
        TAnimEntryData expected;
        expected.Palette = fixture::TestPalette();
        for (int id : {row.First, row.Second})
            expected.Frames.push_back(id ? Block(2, 2, 0, 40 + id) : TAnimFrameData{});
        if (!row.First && !row.Second) expected.Palette = {}; // no frame lends its palette
        EXPECT_EQ(Facing(action, row.Facing), BuildAnimEntry(expected)) << row.Facing;
    }
    // Ids before the first record's are missing too: ids 4 and 5 alone make five slots.
    const auto late =
        BuildPackedAction({Frame(4, Block(2, 2, 0, 44)), Frame(5, Block(2, 2, 0, 45))});
    TAnimEntryData fourth;
    fourth.Palette = fixture::TestPalette();
    fourth.Frames.push_back(Block(2, 2, 0, 44));
    // One slot a facing puts id 4 in facing 3. Counting slots from the first record instead of
    // from id 1 would put it in facing 0.
    EXPECT_EQ(Facing(late, 3), BuildAnimEntry(fourth));
}

TEST(PackedFrames, PaletteColourZeroIsTransparentInPackedFramesOnly) {
    auto palette = fixture::TestPalette();
    palette[77] = 0x0000;
    palette[40] = 0x7C00;
    const TAnimFrameData frame =
        FrameFromIndexes({{40, 77, 77, 41, 77}, {77, 77, 77, 77, 77}, {77, 42, 42, 42, 77}}, 2);
    // The same picture with -1, no pixel, wherever the first has index 77.
    const TAnimFrameData holes =
        FrameFromIndexes({{40, -1, -1, 41, -1}, {-1, -1, -1, -1, -1}, {-1, 42, 42, 42, -1}}, 2);
    std::vector<TPackedFrameData> frames;
    // Five equal frames give each facing exactly one, so facing 2 shows the same picture as the
    // others.
    for (std::uint16_t id = 1; id <= 5; ++id)
        frames.push_back(Frame(id, frame, palette));
    const auto action = BuildPackedAction(frames);
    EXPECT_TRUE(Same(Drawn(Facing(action, 2), 0), Drawn(Own(palette, holes), 0)));
    // The same frame in anim.mul draws its colour 0 black.
    EXPECT_FALSE(Same(Drawn(Own(palette, frame), 0), Drawn(Own(palette, holes), 0)));
}

TEST(PackedFrames, RefusesTablesOutsideTheDataAndEmptiesFramesThatDoNotFit) {
    const auto action = BuildPackedAction({Frame(1, Block(2, 2, 0, 40))});
    std::vector<std::uint8_t> entry;
    auto noFrames = action;
    // The action has one frame, so clearing this byte of the count leaves none.
    noFrames[32] = 0;
    EXPECT_FALSE(PackedFacingEntry(noFrames.data(), noFrames.size(), 0, entry));
    auto tablePast = action;
    tablePast[37] = 0xF0;
    EXPECT_FALSE(PackedFacingEntry(tablePast.data(), tablePast.size(), 0, entry));
    // In this action the frame's record starts at byte 40, so 39 bytes end before it.
    EXPECT_FALSE(PackedFacingEntry(action.data(), 39, 0, entry));
    // Facings run from 0 to 4, so 5 is refused.
    EXPECT_FALSE(PackedFacingEntry(action.data(), action.size(), 5, entry));

    auto framePast = action;
    framePast[40 + 14] = 0x10; // the frame's offset now lies beyond the data
    TAnimEntryData empty;
    // One bad frame does not refuse the facing: the call still succeeds and gives an empty frame,
    // under an all-zero palette because no frame was left to lend one.
    empty.Frames.push_back({});
    EXPECT_EQ(Facing(framePast, 0), BuildAnimEntry(empty));

    // Runs cut by the data's end draw what is there, as a cut anim.mul entry does.
    const std::vector<std::uint8_t> cut(action.begin(), action.end() - 7);
    TAnimEntryData whole;
    whole.Palette = fixture::TestPalette();
    whole.Frames.push_back(Block(2, 2, 0, 40));
    auto animCut = BuildAnimEntry(whole);
    animCut.resize(animCut.size() - 7);
    EXPECT_TRUE(Same(Drawn(Facing(cut, 0), 0), Drawn(animCut, 0)));
    // Shows that the seven bytes removed did hold pixels; without this the comparison above could
    // pass on two undamaged pictures.
    EXPECT_FALSE(Same(Drawn(Facing(cut, 0), 0), Drawn(BuildAnimEntry(whole), 0)));
}

TEST(TPackedAnimEntries, ReadsActionsFromEitherContainerThroughTheSequence) {
    fixture::TTempDir dir;
    TPackedFileBuilder first, second, sequence;
    // Five frames give one a facing. The two actions differ in block size and colours, so the rows
    // below can tell which one was read.
    const auto walk = BuildPackedAction({Frame(1, Block(3, 3, 0, 41)), Frame(2, Block(3, 3, 0, 42)),
                                         Frame(3, Block(3, 3, 0, 43)), Frame(4, Block(3, 3, 0, 44)),
                                         Frame(5, Block(3, 3, 0, 45))});
    const auto run = BuildPackedAction({Frame(1, Block(2, 4, 1, 51)), Frame(2, Block(2, 4, 1, 52)),
                                        Frame(3, Block(2, 4, 1, 53)), Frame(4, Block(2, 4, 1, 54)),
                                        Frame(5, Block(2, 4, 1, 55))});
    first.Add(PackedActionName(666, 0), walk, TPackedStore::Zlib);
    second.Add(PackedActionName(666, 0), run, TPackedStore::Stored); // the first file wins
    second.Add(PackedActionName(666, 1), run, TPackedStore::ZlibBwt);
    char name[48];
    std::snprintf(name, sizeof name, kAnimSequenceName, 666u);
    // Action 7 has a frame count of 0 and is redirected to action 1; action 8 has a count of 5, so
    // its redirection is not followed.
    sequence.Add(name, BuildAnimSequence(666, {{7, 0, 1}, {8, 5, 1}}), TPackedStore::Zlib);
    first.Write(dir / "f1.uop");
    second.Write(dir / "f2.uop");
    sequence.Write(dir / "s.uop");
    // The entries object is handed pointers to these files, so they are declared before it and are
    // destroyed after it.
    const TPackedFile f1(dir / "f1.uop", "f1.uop"), f2(dir / "f2.uop", "f2.uop"),
        seq(dir / "s.uop", "s.uop");
    const TPackedAnimEntries entries({&f1, &f2}, &seq);

    // An entry's number is body * 1000 + action * 5 + facing: 666000 + 35 + 1 is body 666, action
    // 7, facing 1.
    const struct {
        const char* Name;
        std::int64_t N;
        const std::vector<std::uint8_t>* Action; // nullptr: absent
        int Facing;
    } rows[] = {
        {"walk from the first file", 666000 + 0 + 2, &walk, 2},
        {"run through zlib and the BWT stage", 666000 + 5 + 4, &run, 4},
        {"action 7 replaced by the run", 666000 + 35 + 1, &run, 1},
        {"action 8's record has frames: not replaced", 666000 + 40, nullptr, 0},
        {"a body without actions", 665000 + 0, nullptr, 0},
        {"outside the numbering", -1, nullptr, 0},
        {"past the last body", 65536LL * 1000, nullptr, 0},
    };
    TMemoryStream buffer;
    for (int pass = 0; pass < 2; ++pass) // the second pass reads from the kept actions
        for (const auto& row : rows) {
            // Three stale bytes are put in first, so an absent entry has to empty the buffer and
            // not merely leave it alone.
            buffer.SetSize(3);
            entries.Read(row.N, buffer);
            const std::vector<std::uint8_t> got(buffer.Data(), buffer.Data() + buffer.Size());
            if (row.Action)
                EXPECT_EQ(got, Facing(*row.Action, row.Facing)) << row.Name;
            else
                EXPECT_TRUE(got.empty()) << row.Name;
        }
    EXPECT_TRUE(entries.HasAction(666, 7));
    EXPECT_FALSE(entries.HasAction(666, 8));
    // Entry 666005 is action 1, facing 0: five frames over five facings leave one.
    EXPECT_EQ(entries.Frames(666005, buffer)->Usable, 1);
}
