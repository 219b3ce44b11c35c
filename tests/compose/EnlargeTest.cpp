#include "compose/View.h"
#include "compose/Zoom.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {
// A canvas whose corners are marked, so the enlargement's place can be read off the picture.
TBitmap24 MarkedCanvas() {
    TBitmap24 canvas(kCanvasSize, kCanvasSize);
    canvas.Fill(RGBColor(9, 9, 9));
    canvas.SetPixel(0, 0, RGBColor(255, 0, 0));
    canvas.SetPixel(127, 127, RGBColor(0, 0, 255));
    return canvas;
}

constexpr TColor kBackground = RGBColor(0, 200, 0);
} // namespace

// Both halves round down on their own, so an odd picture puts the odd pixel on the right and a
// larger span overhangs by the same rule on both sides.
TEST(CentredStart, HalvesBothSidesRoundingEachDown) {
    const struct {
        int outer, inner, start;
    } cases[] = {{338, 128, 105}, {339, 128, 105}, {5, 2, 1},  {4, 3, 1},
                 {7, 7, 0},       {3, 8, -3},      {1, 2, -1}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CentredStart(c.outer, c.inner), c.start) << c.outer << " " << c.inner;
}

TEST(EnlargeCentred, PlacesTheEnlargedCanvasAtTheCentreRoundingDown) {
    const struct {
        int width, height, factor, left, top;
    } cases[] = {
        {338, 256, 1, 105, 64}, {339, 256, 1, 105, 64}, {338, 257, 1, 105, 64},
        {338, 256, 2, 41, 0},   {128, 128, 1, 0, 0},    {300, 300, 2, 22, 22},
    };
    const TBitmap24 canvas = MarkedCanvas();
    for (const auto& c : cases) {
        TBitmap24 picture(c.width, c.height);
        EnlargeCentred(canvas, c.factor, kBackground, picture);
        const int size = 128 * c.factor;
        EXPECT_EQ(picture.Pixel(c.left, c.top), RGBColor(255, 0, 0)) << c.width << "x" << c.factor;
        EXPECT_EQ(picture.Pixel(c.left + c.factor - 1, c.top + c.factor - 1), RGBColor(255, 0, 0));
        EXPECT_EQ(picture.Pixel(c.left + c.factor, c.top), RGBColor(9, 9, 9));
        EXPECT_EQ(picture.Pixel(c.left + size - 1, c.top + size - 1), RGBColor(0, 0, 255));
        if (c.left > 0) EXPECT_EQ(picture.Pixel(c.left - 1, c.top), kBackground);
        if (c.left + size < c.width) EXPECT_EQ(picture.Pixel(c.left + size, c.top), kBackground);
        if (c.top + size < c.height) EXPECT_EQ(picture.Pixel(c.left, c.top + size), kBackground);
    }
}

TEST(EnlargeCentred, CutsAnEnlargementLargerThanThePictureOnAllSides) {
    // x4 in 338 x 256: the 512 x 512 square starts at (-87, -128).
    TBitmap24 canvas(kCanvasSize, kCanvasSize);
    for (int y = 0; y < kCanvasSize; ++y)
        for (int x = 0; x < kCanvasSize; ++x)
            canvas.SetPixel(x, y, RGBColor(x, y, 7));
    TBitmap24 picture(338, 256);
    EnlargeCentred(canvas, 4, kBackground, picture);
    for (auto [px, py] : {std::pair{0, 0}, {337, 255}, {1, 3}, {200, 100}}) {
        const int cx = (px + 87) / 4, cy = (py + 128) / 4;
        EXPECT_EQ(picture.Pixel(px, py), RGBColor(cx, cy, 7)) << px << "," << py;
    }
}

TEST(EnlargeCentred, APictureSmallerThanOneCanvasPixelOrEmptyIsHandled) {
    const TBitmap24 canvas = MarkedCanvas();
    TBitmap24 empty;
    EnlargeCentred(canvas, 2, kBackground, empty);
    TBitmap24 tiny(1, 1);
    EnlargeCentred(canvas, 4, kBackground, tiny);
    EXPECT_EQ(tiny.Pixel(0, 0), RGBColor(9, 9, 9));
}

namespace {
// A canvas of many colours, none of them the background, with every third pixel undrawn.
struct TPaintedCanvas {
    TBitmap24 Pixels{kCanvasSize, kCanvasSize};
    TCoverage Coverage{kCanvasSize, kCanvasSize};
    explicit TPaintedCanvas(int seed) {
        for (int y = 0; y < kCanvasSize; ++y)
            for (int x = 0; x < kCanvasSize; ++x) {
                const bool drawn = (x + y + seed) % 3 != 0;
                Pixels.SetPixel(x, y, drawn ? RGBColor(x + seed, y, 7) : kBackground);
                Coverage.Row(y)[x] = drawn ? TCoverage::kDrawn : 0;
            }
    }
};

std::vector<std::uint8_t> Bytes(const TBitmap24& p) {
    return {p.Bits(), p.Bits() + p.Stride() * static_cast<std::size_t>(p.Height())};
}
} // namespace

// At every side, the composition's factors and any other, cut by the picture or not: enlarging
// over a picture filled before writes what a whole enlargement writes, and the coverage is
// enlarged exactly as the pixels are.
TEST(EnlargeToSide, OverAFilledPictureAndWithItsCoverageAgreesWithTheWholeEnlargement) {
    const struct {
        int Width, Height, Side;
    } cases[] = {{338, 256, 128}, {338, 256, 256}, {338, 256, 512}, {338, 256, 384},
                 {700, 560, 531}, {338, 256, 300}, {1, 1, 256},     {128, 128, 2048}};
    const TPaintedCanvas before(1), now(5);
    for (const auto& c : cases) {
        TBitmap24 whole(c.Width, c.Height), over(c.Width, c.Height);
        EnlargeToSide(now.Pixels, c.Side, kBackground, whole);
        EnlargeToSide(before.Pixels, c.Side, kBackground, over);
        EnlargeToSideOver(now.Pixels, c.Side, over);
        EXPECT_EQ(Bytes(over), Bytes(whole)) << c.Width << "x" << c.Height << " at " << c.Side;
        TBitmap24 nearest(c.Width, c.Height);
        EnlargeNearest(now.Pixels, c.Side, kBackground, nearest);
        EXPECT_EQ(Bytes(nearest), Bytes(whole)) << c.Side;

        TCoverage coverage(c.Width, c.Height);
        EnlargeToSide(now.Coverage, c.Side, coverage);
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                ASSERT_EQ(coverage.Drawn(x, y), whole.Pixel(x, y) != kBackground)
                    << c.Side << " at " << x << "," << y;
    }
}
