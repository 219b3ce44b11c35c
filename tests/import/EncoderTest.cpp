#include "core/base/Error.h"
#include "core/base/MemoryStream.h"
#include "core/data/AnimEncoder.h"
#include "core/data/AnimFrame.h"
#include "core/data/Expand5.h"
#include "import/FacingEncoder.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// A transparent picture with `paint(x, y)` giving each pixel's RGBA.
template <typename TPaint>
TImportFrame Frame(const std::string& name, int width, int height, TPaint paint) {
    TImportFrame frame;
    frame.Name = name;
    frame.Picture.Width = width;
    frame.Picture.Height = height;
    frame.Picture.Rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 4> p = paint(x, y);
            std::copy(
                p.begin(), p.end(),
                frame.Picture.Rgba.begin() +
                    static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * width + x) * 4));
        }
    return frame;
}

// The entry's frame drawn on a canvas of the picture's size with the anchor where the import
// put it, the rest magenta.
TBitmap24 DrawBack(const TEncodedFacing& facing, int frame, int width, int height) {
    TMemoryStream entry;
    entry.SetSize(facing.Entry.size());
    std::copy(facing.Entry.begin(), facing.Entry.end(), entry.Data());
    TBitmap24 canvas(width, height);
    canvas.Fill(RGBColor(255, 0, 255));
    const TPoint at = facing.Anchors[static_cast<std::size_t>(frame)];
    DrawAnimFrame(entry, canvas, at.X, at.Y, false, 0, frame);
    return canvas;
}

TColor Expanded15(int r, int g, int b) {
    const std::uint16_t c = Color15(r, g, b);
    return RGBColor(kExpand5[(c >> 10) & 31], kExpand5[(c >> 5) & 31], kExpand5[c & 31]);
}

} // namespace

// The 15-bit step loses nothing the drawing shows: every colour the game draws comes back as
// the same 15-bit colour, so an exported frame imports exactly.
TEST(FacingEncoder, TheFifteenBitStepGivesBackEveryDrawnColour) {
    for (int c = 0; c < (1 << 15); ++c) {
        std::uint8_t r, g, b;
        Color15ToRGB(static_cast<std::uint16_t>(c), r, g, b);
        ASSERT_EQ(Color15(r, g, b), c);
    }
}

// Alpha 128 is the figure's, 127 not; a key colour is background whatever its alpha; the
// other pixels draw as their 15-bit colours at the bottom centre of the figure by default.
TEST(FacingEncoder, AlphaAndKeyColourDecideTheFigure) {
    const TColor key = RGBColor(0, 255, 0);
    const auto paint = [](int x, int y) -> std::array<std::uint8_t, 4> {
        if (x == 0) return {200, 10, 10, 127};
        if (x == 1) return {0, 255, 0, 255};
        return {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(30 * y), 77, 128};
    };
    const struct {
        const char* name;
        std::optional<TColor> key;
        int firstDrawnColumn;
    } cases[] = {{"alpha only", std::nullopt, 1}, {"key colour", key, 2}};
    for (const auto& c : cases) {
        const std::vector<TImportFrame> frames{Frame("f.png", 6, 4, paint)};
        const TEncodedFacing facing = EncodeFacing(frames, {c.key, std::nullopt}, "facing");
        EXPECT_EQ(facing.ReductionError, 0) << c.name;
        // Columns firstDrawnColumn to 5, rows 0 to 3: standing at their bottom centre.
        EXPECT_EQ(facing.Anchors[0], (TPoint{(c.firstDrawnColumn + 6) / 2, 4})) << c.name;
        const TBitmap24 drawn = DrawBack(facing, 0, 6, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const auto p = paint(x, y);
                const TColor want =
                    x < c.firstDrawnColumn ? RGBColor(255, 0, 255) : Expanded15(p[0], p[1], p[2]);
                EXPECT_EQ(drawn.Pixel(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

// More than 256 colours over the facing's frames: one palette for all, every drawn pixel
// within the error told of its 15-bit colour, and that error small for a smooth picture.
TEST(FacingEncoder, MoreThan256ColoursAreReducedWithTheErrorTold) {
    const auto paint = [](int shift) {
        return [shift](int x, int y) -> std::array<std::uint8_t, 4> {
            return {static_cast<std::uint8_t>(x * 4 + shift), static_cast<std::uint8_t>(y * 4),
                    static_cast<std::uint8_t>(x * 2 + y * 2), 255};
        };
    };
    const std::vector<TImportFrame> frames{Frame("a.png", 60, 60, paint(0)),
                                           Frame("b.png", 60, 60, paint(8))};
    const TEncodedFacing facing = EncodeFacing(frames, {}, "facing");
    EXPECT_GT(facing.Colours, 256);
    EXPECT_GT(facing.ReductionError, 0);
    EXPECT_LE(facing.ReductionError, 24);
    for (int f = 0; f < 2; ++f) {
        const TBitmap24 drawn = DrawBack(facing, f, 60, 60);
        int worst = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const auto p = paint(f * 8)(x, y);
                const TColor want = Expanded15(p[0], p[1], p[2]), got = drawn.Pixel(x, y);
                worst = std::max({worst, std::abs(RedOf(want) - RedOf(got)),
                                  std::abs(GreenOf(want) - GreenOf(got)),
                                  std::abs(BlueOf(want) - BlueOf(got))});
            }
        EXPECT_LE(worst, facing.ReductionError) << "frame " << f;
    }
}

// What the run headers cannot hold is refused with a message naming the frame.
TEST(FacingEncoder, RefusesFramesTheFormatCannotHoldNamingThem) {
    const auto opaque = [](int, int) -> std::array<std::uint8_t, 4> { return {9, 9, 9, 255}; };
    const auto stripes = [](int x, int) -> std::array<std::uint8_t, 4> {
        return {9, 9, 9, static_cast<std::uint8_t>(x % 2 ? 0 : 255)};
    };
    const struct {
        const char* name;
        TImportFrame frame;
        std::optional<TPoint> centre;
        const char* says;
    } cases[] = {
        {"wider than a frame", Frame("wide.png", 513, 2, opaque), std::nullopt, "513 pixels wide"},
        {"too far right of the centre", Frame("right.png", 20, 2, opaque), TPoint{-500, 2},
         "columns from the centre"},
        {"too far above the centre", Frame("tall.png", 2, 600, opaque), std::nullopt,
         "rows from the centre"},
        {"more runs than are drawn", Frame("runs.png", 40, 30, stripes), std::nullopt, "600 runs"},
    };
    for (const auto& c : cases) {
        const std::vector<TImportFrame> frames{c.frame};
        try {
            EncodeFacing(frames, {std::nullopt, c.centre}, "facing");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().rfind(c.frame.Name + ": ", 0), 0u) << e.message();
            EXPECT_NE(e.message().find(c.says), std::string::npos) << e.message();
        }
    }
    // The largest frame that fits is taken: 512 columns, 500 rows (a run each).
    const std::vector<TImportFrame> fits{Frame("fits.png", 512, 500, opaque)};
    EXPECT_NO_THROW(EncodeFacing(fits, {std::nullopt, TPoint{256, 500}}, "facing"));
}

// A frame without a figure is an empty frame; the others keep their places.
TEST(FacingEncoder, AnEmptyFrameStaysAFrame) {
    const auto none = [](int, int) -> std::array<std::uint8_t, 4> { return {0, 0, 0, 0}; };
    const auto dot = [](int x, int y) -> std::array<std::uint8_t, 4> {
        return {255, 255, 255, static_cast<std::uint8_t>(x == 2 && y == 1 ? 255 : 0)};
    };
    const std::vector<TImportFrame> frames{Frame("empty.png", 4, 4, none),
                                           Frame("dot.png", 4, 4, dot)};
    const TEncodedFacing facing = EncodeFacing(frames, {}, "facing");
    TMemoryStream entry;
    entry.SetSize(facing.Entry.size());
    std::copy(facing.Entry.begin(), facing.Entry.end(), entry.Data());
    std::int32_t count = 0;
    ASSERT_TRUE(ReadFrameCount(entry, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(DrawBack(facing, 0, 4, 4).Pixel(2, 1), RGBColor(255, 0, 255));
    EXPECT_EQ(DrawBack(facing, 1, 4, 4).Pixel(2, 1), RGBColor(255, 255, 255));
}
