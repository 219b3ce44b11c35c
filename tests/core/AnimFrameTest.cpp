#include "core/data/AnimFrame.h"
#include "core/base/LittleEndian.h"
#include "fixture/GameFolder.h"
#include "writers/AnimWriter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <utility>

using namespace pelmora;
using pelmora::fixture::BlockEntry;
using pelmora::fixture::TestPalette;

namespace {

// No palette colour expands to this, so any pixel of it was left alone.
constexpr TColor kBackground = RGBColor(1, 2, 3);

using TPixels = std::set<std::pair<int, int>>; // (x, y)

TMemoryStream StreamOf(const std::vector<std::uint8_t>& bytes) {
    TMemoryStream stream;
    stream.SetSize(bytes.size());
    if (!bytes.empty()) std::memcpy(stream.Data(), bytes.data(), bytes.size());
    return stream;
}

TBitmap24 Canvas(int width = 128, int height = 128) {
    TBitmap24 canvas(width, height);
    canvas.Fill(kBackground);
    return canvas;
}

// Returns the alerts the drawing asked for.
int Draw(const std::vector<std::uint8_t>& entry, TBitmap24& canvas, int x = 64, int y = 96,
         bool mirror = false, TColor tint = 0, std::int32_t frame = 0) {
    TMemoryStream buffer = StreamOf(entry);
    return DrawAnimFrame(buffer, canvas, x, y, mirror, tint, frame);
}

TPixels Painted(const TBitmap24& canvas) {
    TPixels painted;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != kBackground) painted.insert({x, y});
    return painted;
}

TPixels Rectangle(int x0, int x1, int y0, int y1) {
    TPixels pixels;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            pixels.insert({x, y});
    return pixels;
}

TAnimRun RawRun(std::uint16_t first, std::uint16_t second, std::vector<std::uint8_t> pixels = {}) {
    return TAnimRun{first, second, std::move(pixels)};
}

std::vector<std::uint8_t> EntryOf(TAnimFrameData frame,
                                  const std::array<std::uint16_t, 256>& palette = TestPalette()) {
    TAnimEntryData entry;
    entry.Palette = palette;
    entry.Frames.push_back(std::move(frame));
    return BuildAnimEntry(entry);
}

// Anchored at (64, 96) the first row of these frames is 16.
TAnimFrameData FrameOnRow16(std::vector<TAnimRun> runs, std::uint16_t centerX = 0) {
    TAnimFrameData frame;
    frame.CenterX = centerX;
    frame.CenterY = 10;
    frame.Height = 70;
    frame.Runs = std::move(runs);
    return frame;
}

} // namespace

TEST(Color15ToRGB, ExpandsEachFiveBitFieldRoundingDown) {
    const struct {
        std::uint16_t color;
        int r, g, b;
    } cases[] = {
        {0x0000, 0, 0, 0},       {1 << 10, 8, 0, 0},      {16 << 5, 0, 131, 0},
        {30, 0, 0, 246},         {0x7FFF, 255, 255, 255}, {0x8000, 0, 0, 0},
        {0xFFFF, 255, 255, 255}, {0x4210, 131, 131, 131},
    };
    for (const auto& c : cases) {
        std::uint8_t r = 1, g = 1, b = 1;
        Color15ToRGB(c.color, r, g, b);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{c.r, c.g, c.b})) << c.color;
    }
}

TEST(ReadFrameCount, ReadsTheSignedCountAfterThePalette) {
    std::vector<std::uint8_t> bytes(516, 0);
    std::fill(bytes.begin() + 512, bytes.end(), 0xFF);
    std::int32_t count = 7;
    EXPECT_TRUE(ReadFrameCount(StreamOf(bytes), count));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(ReadFrameCount(StreamOf(BlockEntry(3, 2, 2, 0)), count));
    EXPECT_EQ(count, 3);
    bytes.pop_back();
    count = 7;
    EXPECT_FALSE(ReadFrameCount(StreamOf(bytes), count));
    EXPECT_EQ(count, 7);
}

TEST(DrawAnimFrame, StartColumnKeepsNineBitsOfCenterXPlusXField) {
    const struct {
        std::uint16_t centerX, xField;
        bool mirror;
        int start;
    } cases[] = {
        {20, 30, false, 94}, {20, 30, true, 34}, {20, 500, false, 52},
        {20, 500, true, 76}, {0, 0, false, 64},  {0, 0, true, 64},
    };
    for (const auto& c : cases) {
        const auto xField = static_cast<std::uint16_t>(c.xField << 6 | 0x3F); // low bits unread
        const auto entry = EntryOf(FrameOnRow16({RawRun(3, xField, {40, 41, 42})}, c.centerX));
        TBitmap24 canvas = Canvas();
        Draw(entry, canvas, 64, 96, c.mirror);
        const int step = c.mirror ? -1 : 1;
        EXPECT_EQ(Painted(canvas),
                  (TPixels{{c.start, 16}, {c.start + step, 16}, {c.start + 2 * step, 16}}))
            << c.centerX << " " << c.xField << " " << c.mirror;
    }
}

TEST(DrawAnimFrame, FirstRowIsTheAnchorLessCenterYAndHeightIn16Bits) {
    // Six one-pixel rows, row k at column 64 + k, so each drawn pixel names its run.
    const struct {
        std::uint16_t centerY, height;
        int y;
        TPixels painted;
    } cases[] = {
        {10, 70, 96, {{64, 16}, {65, 17}, {66, 18}, {67, 19}, {68, 20}, {69, 21}}},
        {30, 70, 96, {{68, 0}, {69, 1}}}, // first row 65532: four rows above the canvas
        {10, 70, 96 + 65536, {{64, 16}, {65, 17}, {66, 18}, {67, 19}, {68, 20}, {69, 21}}},
        {0, 5, 130, {{64, 125}, {65, 126}, {66, 127}}},
    };
    for (const auto& c : cases) {
        TAnimFrameData frame;
        frame.CenterY = c.centerY;
        frame.Height = c.height;
        for (int k = 0; k < 6; ++k)
            frame.Runs.push_back(MakeRun(k, k, {static_cast<std::uint8_t>(40 + k)}));
        TBitmap24 canvas = Canvas();
        Draw(EntryOf(frame), canvas, 64, c.y);
        EXPECT_EQ(Painted(canvas), c.painted) << c.centerY << " " << c.y;
    }
}

TEST(DrawAnimFrame, RowAdvancesByExactlyOneOnEachTagChange) {
    // A tag below 0 stands for a run of length 0 with that tag negated.
    const struct {
        std::vector<int> tags;
        std::vector<int> rows; // of the runs with pixels, relative to the first row
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},   {{0, 1, 2}, {0, 1, 2}},       {{0, 2}, {0, 1}},
        {{15, 0}, {0, 1}},        {{7, 7, 3, 3}, {0, 0, 1, 1}}, {{0, -1, 1}, {0, 1}},
        {{0, -1, -2, 2}, {0, 2}}, {{3, -3, 3}, {0, 0}},         {{-5, 5}, {0}},
    };
    for (const auto& c : cases) {
        std::vector<TAnimRun> runs;
        for (std::size_t k = 0; k < c.tags.size(); ++k) {
            const int tag = c.tags[k];
            runs.push_back(
                tag < 0 ? MakeRun(-tag, 0, {})
                        : MakeRun(tag, static_cast<int>(k), {static_cast<std::uint8_t>(40 + k)}));
        }
        TPixels expected;
        for (std::size_t k = 0, drawn = 0; k < c.tags.size(); ++k)
            if (c.tags[k] >= 0) expected.insert({64 + static_cast<int>(k), 16 + c.rows[drawn++]});
        TBitmap24 canvas = Canvas();
        Draw(EntryOf(FrameOnRow16(runs)), canvas);
        EXPECT_EQ(Painted(canvas), expected) << ::testing::PrintToString(c.tags);
    }
}

TEST(DrawAnimFrame, EitherEndMarkerWordEndsTheFrame) {
    const std::pair<std::uint16_t, std::uint16_t> markers[] = {
        {0x7FFF, 0x0000}, {0x7FFF, 0x1234}, {0x0002, 0x7FFF}, {0x7FFF, 0x7FFF}};
    // Read as runs, these headers would put bytes after them on the canvas (CenterX 1 makes
    // an XField of 511 the column left of the anchor).
    for (const auto& [first, second] : markers) {
        auto frame = FrameOnRow16({MakeRun(0, 0, {40}), RawRun(first, second, {44, 45}),
                                   MakeRun(0, 1, {41, 42}), MakeRun(0, 3, {43})},
                                  1);
        TBitmap24 canvas = Canvas();
        Draw(EntryOf(frame), canvas);
        EXPECT_EQ(Painted(canvas), (TPixels{{64, 16}})) << first << " " << second;
    }
}

TEST(DrawAnimFrame, DrawsAtMost500Runs) {
    // 600 one-pixel runs over two rows of 300 columns, no end marker.
    TAnimFrameData frame;
    frame.Height = 2;
    frame.EndMarker = false;
    TPixels expected;
    for (int k = 0; k < 600; ++k) {
        frame.Runs.push_back(MakeRun(k / 300, k % 300, {40}));
        if (k < 500) expected.insert({k % 300, k / 300});
    }
    TBitmap24 canvas = Canvas(300, 2);
    Draw(EntryOf(frame), canvas, 0, 2);
    EXPECT_EQ(Painted(canvas), expected);
}

TEST(DrawAnimFrame, TintsColoursWithRedEqualToGreenBySignedArithmetic) {
    const auto grey = [](int v) { return static_cast<std::uint16_t>(v << 10 | v << 5 | v); };
    const struct {
        std::uint16_t color;
        TColor tint;
        int r, g, b;
        int alerts;
    } cases[] = {
        {0x4210, RGBColor(64, 128, 255), 32, 65, 130, 0},
        {0x7FFF, 0xFFFFFF, 254, 254, 254, 1},
        {grey(29), 0xFFFFFF, 237, 237, 237, 1},
        {grey(28), 0xFFFFFF, 229, 229, 229, 0},
        {0x7FFF, RGBColor(236, 236, 236), 235, 235, 235, 1},
        {0x7FFF, RGBColor(235, 236, 236), 234, 235, 235, 0},
        {0x7FFF, RGBColor(236, 235, 236), 235, 234, 235, 0},
        {0x7FFF, RGBColor(236, 236, 235), 235, 235, 234, 0},
        {0x7FFF, 0, 255, 255, 255, 0},
        {0x001F, RGBColor(255, 255, 128), 0, 0, 127, 0}, // blue is not compared
        {0x0000, 0xFFFFFF, 0, 0, 0, 0},
        {31 << 10 | 30 << 5 | 31, 0x404040, 255, 246, 255, 0}, // red != green: untouched
        {0x7FFF, -1, 0, 0, 0, 0},
        {0x7FFF, -200, 57, 0, 0, 0}, // 255 * -200 / 256 = -199, low byte 57
        {0x7FFF, -65536 + 0x80, 129, 2, 0, 0},
        {0x7FFF, 0x7FC08040, 63, 127, 191, 0}, // a positive tint's top byte plays no part
    };
    for (const auto& c : cases) {
        std::array<std::uint16_t, 256> palette{};
        palette[7] = c.color;
        TBitmap24 canvas = Canvas();
        const int alerts = Draw(EntryOf(FrameOnRow16({MakeRun(0, 0, {7})}), palette), canvas, 64,
                                96, false, c.tint);
        EXPECT_EQ(canvas.Pixel(64, 16), RGBColor(c.r, c.g, c.b)) << c.color << " " << c.tint;
        EXPECT_EQ(alerts, c.alerts) << c.color << " " << c.tint;
    }
}

TEST(DrawAnimFrame, DrawsEveryIndexIncludingZeroAndTintsOnlyRedEqualsGreen) {
    std::vector<std::vector<int>> rows(16, std::vector<int>(16));
    for (int i = 0; i < 256; ++i)
        rows[static_cast<std::size_t>(i / 16)][static_cast<std::size_t>(i % 16)] = i;
    const auto entry = EntryOf(FrameFromIndexes(rows, 0));
    const auto palette = TestPalette();
    for (TColor tint : {RGBColor(0, 0, 0), RGBColor(200, 100, 50)}) {
        TBitmap24 canvas = Canvas();
        Draw(entry, canvas, 10, 50, false, tint);
        for (int i = 0; i < 256; ++i) {
            std::uint8_t r, g, b;
            Color15ToRGB(palette[static_cast<std::size_t>(i)], r, g, b);
            TColor expected = RGBColor(r, g, b);
            if (tint != 0 && r == g) expected = RGBColor(r * 200 >> 8, g * 100 >> 8, b * 50 >> 8);
            EXPECT_EQ(canvas.Pixel(10 + i % 16, 34 + i / 16), expected) << i << " " << tint;
        }
    }
}

TEST(DrawAnimFrame, AlertsOncePerQualifyingPaletteEntryOnEveryCall) {
    std::array<std::uint16_t, 256> palette{};
    palette[3] = palette[200] = 0x7FFF;
    palette[255] = 30 << 10 | 30 << 5 | 30;
    // The frame uses none of them: the table is built whole all the same.
    const auto entry = EntryOf(FrameOnRow16({MakeRun(0, 0, {1})}), palette);
    TBitmap24 canvas = Canvas();
    EXPECT_EQ(Draw(entry, canvas, 64, 96, false, 0xFFFFFF), 3);
    EXPECT_EQ(Draw(entry, canvas, 64, 96, true, 0xFFFFFF), 3);
    EXPECT_EQ(Draw(entry, canvas, 64, 96, false, 0), 0);
    // A frame that is not there is not drawn, and asks for nothing.
    EXPECT_EQ(Draw(entry, canvas, 64, 96, false, 0xFFFFFF, 1), 0);
}

TEST(DrawAnimFrame, MirroredFrameIsTheReflectionAboutTheAnchorColumn) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < 40; ++y) {
        std::vector<int> row(50);
        for (int x = 0; x < 50; ++x)
            row[static_cast<std::size_t>(x)] = (x * 7 + y * 3) % 11 == 0 ? -1 : (x * y + x) % 256;
        rows.push_back(row);
    }
    const auto entry = EntryOf(FrameFromIndexes(rows, 15));
    TBitmap24 plain = Canvas(), mirrored = Canvas();
    Draw(entry, plain, 64, 96, false);
    Draw(entry, mirrored, 64, 96, true);
    EXPECT_EQ(Painted(plain).size(), Painted(mirrored).size());
    EXPECT_GT(Painted(plain).size(), 1500u);
    for (int y = 0; y < 128; ++y)
        for (int n = -63; n <= 63; ++n)
            ASSERT_EQ(plain.Pixel(64 + n, y), mirrored.Pixel(64 - n, y)) << n << " " << y;
}

TEST(DrawAnimFrame, ClipsAtEveryEdgeOfTheCanvas) {
    // A block of w x h pixels whose left column lies dx right of the anchor, its last row
    // just above it; mirrored, it runs leftwards from the anchor less dx.
    const struct {
        int w, h, dx, x, y;
        bool mirror;
        TPixels painted;
    } cases[] = {
        {20, 20, -5, 2, 50, false, Rectangle(0, 17, 30, 50)},
        {20, 20, -5, 2, 50, true, Rectangle(0, 8, 30, 50)},
        {20, 20, -5, -3, 50, false, Rectangle(0, 12, 30, 50)},
        {20, 20, -5, 120, 50, false, Rectangle(115, 128, 30, 50)},
        {20, 20, -5, 120, 50, true, Rectangle(106, 126, 30, 50)},
        {20, 20, -5, 114, 50, false, Rectangle(109, 128, 30, 50)}, // one column over
        {20, 20, -5, 123, 50, true, Rectangle(109, 128, 30, 50)},
        {20, 20, -5, 13, 50, true, Rectangle(0, 19, 30, 50)},
        {20, 20, -5, 113, 50, false, Rectangle(108, 128, 30, 50)}, // just inside
        {20, 20, -5, 14, 50, true, Rectangle(0, 20, 30, 50)},
        {20, 20, -5, 64, 8, false, Rectangle(59, 79, 0, 8)},
        {20, 20, -5, 64, 135, false, Rectangle(59, 79, 115, 128)},
        {20, 20, -5, 10 + 65536, 50, false, Rectangle(5, 25, 30, 50)},
        {20, 20, -5, 64, 300, false, {}},
        {20, 20, -5, 64, -4, true, {}},
        {300, 300, -150, 64, 200, false, Rectangle(0, 128, 0, 128)},
        {300, 300, -150, 64, 200, true, Rectangle(0, 128, 0, 128)},
        {4000, 2, -2000, 64, 96, false, Rectangle(0, 128, 94, 96)},
    };
    for (const auto& c : cases) {
        TBitmap24 canvas = Canvas();
        Draw(BlockEntry(1, c.w, c.h, c.dx), canvas, c.x, c.y, c.mirror);
        EXPECT_EQ(Painted(canvas), c.painted) << c.w << " " << c.x << " " << c.y << " " << c.mirror;
    }
    // Rows of 126 pixels carry two bytes of padding that must stay untouched.
    TBitmap24 narrow = Canvas(126, 4);
    Draw(BlockEntry(1, 300, 10, -150), narrow, 60, 6, true);
    EXPECT_EQ(Painted(narrow), Rectangle(0, 126, 0, 4));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(narrow.Row(y)[378] | narrow.Row(y)[379], 0) << y;
}

TEST(DrawAnimFrame, DrawsNothingForAFrameTheBufferDoesNotHold) {
    const auto entry = BlockEntry(2, 3, 3, 0); // offsets at 516 and 520, frame 0 at 524
    TBitmap24 canvas = Canvas();
    for (std::int32_t frame : {-1, INT_MIN, INT_MAX, 1 << 30}) {
        Draw(entry, canvas, 64, 96, false, 0, frame);
        EXPECT_EQ(Painted(canvas), TPixels{}) << frame;
    }
    for (std::size_t cut : {0, 300, 519, 530}) {
        Draw(std::vector<std::uint8_t>(entry.begin(), entry.begin() + cut), canvas);
        EXPECT_EQ(Painted(canvas), TPixels{}) << cut;
    }
    Draw(entry, canvas, 64, 96, false, 0, 1);
    EXPECT_EQ(Painted(canvas), Rectangle(64, 67, 93, 96)) << "frame 1 itself is whole";
}

TEST(DrawAnimFrame, FrameOffsetNear4GiBDoesNotWrapIntoThePalette) {
    // 512 + 0xFFFFFE00 wraps to 0 in 32 bits; the palette is laid out so that a frame read
    // from there would draw a pixel at the anchor's column on the row above it.
    std::array<std::uint16_t, 256> palette{};
    palette[3] = 1;      // FrameHeight
    palette[4] = 0x0001; // a run of one pixel, tag 0, XField 0
    palette[6] = 0xFF05; // the pixel (index 5), then the first byte of 0x7FFF
    palette[7] = 0x007F;
    TAnimEntryData data;
    data.Palette = palette;
    data.Frames.push_back(FrameOnRow16({MakeRun(0, 0, {40})}));
    auto entry = BuildAnimEntry(data);
    le::PutU32(entry.data() + 516, 0xFFFFFE00);
    TBitmap24 canvas = Canvas();
    TMemoryStream buffer = StreamOf(entry);
    buffer.SetPosition(33);
    DrawAnimFrame(buffer, canvas, 64, 96, false, 0, 0);
    EXPECT_EQ(Painted(canvas), TPixels{});
    EXPECT_EQ(buffer.Position(), 33u);
}

TEST(DrawAnimFrame, EntryCutShortDrawsOnlyWhatTheBufferHolds) {
    // One frame: a row of 10 pixels, then a row of 5, then the end marker.
    const auto entry =
        EntryOf(FrameOnRow16({MakeRun(0, 0, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}),
                              MakeRun(1, 0, {50, 51, 52, 53, 54})}));
    ASSERT_EQ(entry.size(), 520u + 8 + 14 + 9 + 4);
    TBitmap24 whole = Canvas();
    Draw(entry, whole);
    // Every cut draws part of the whole frame, in the same colours; the asan build checks
    // that no cut reads past the end.
    for (std::size_t cut = 0; cut <= entry.size(); ++cut) {
        TBitmap24 canvas = Canvas();
        TMemoryStream buffer =
            StreamOf({entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(cut)});
        DrawAnimFrame(buffer, canvas, 64, 96, false, 0, 0);
        EXPECT_LE(buffer.Position(), cut);
        for (const auto& [x, y] : Painted(canvas))
            EXPECT_EQ(canvas.Pixel(x, y), whole.Pixel(x, y)) << cut;
    }
    const auto rowsOf = [](int firstCount, int secondCount) {
        TPixels pixels = Rectangle(64, 64 + firstCount, 16, 17);
        for (const auto& p : Rectangle(64, 64 + secondCount, 17, 18))
            pixels.insert(p);
        return pixels;
    };
    const std::pair<std::size_t, TPixels> cases[] = {
        {530, {}},            // the first run header cut in half
        {538, rowsOf(6, 0)},  // six of the ten pixel bytes
        {544, rowsOf(10, 0)}, // the second run header cut in half
        {549, rowsOf(10, 3)}, // three of the five pixel bytes
        {553, rowsOf(10, 5)}, // the end marker cut
    };
    for (const auto& [cut, painted] : cases) {
        TBitmap24 canvas = Canvas();
        Draw({entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(cut)}, canvas);
        EXPECT_EQ(Painted(canvas), painted) << cut;
    }
}
