/*
 * Checks colour reduction and figure cropping on frames built by AddFrame, whose pixels and
 * coverage are parallel arrays under one frame index. Coverage bytes decide which pixels count,
 * and {} in their place makes the whole picture count. Bounds are half open: a figure's bounds
 * span the frames together, a margin widens them within the picture, and the crop changes the
 * frames in place.
 */
#include "compose/Animation.h"
#include "codec/Gif.h"
#include "compose/Palette.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "fixture/AnimationFile.h"
#include "fixture/ColourFrames.h"
#include "fixture/ErrorText.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(ReduceColours, IsDeterministicBoundedAndLeavesFewColoursAndUndrawnPixelsAlone) {
    TAnimationFrames frames;
    AddFrame(frames, 5, 700);
    TBitmap24 a = frames.Pixels[0], b = frames.Pixels[0];
    const auto& drawn = frames.Coverage[0].Bytes();
    const int error = ReduceColours(a, drawn, 255);
    EXPECT_EQ(ReduceColours(b, drawn, 255), error);
    EXPECT_EQ(std::vector<std::uint8_t>(a.Bits(), a.Bits() + a.Stride() * 30),
              std::vector<std::uint8_t>(b.Bits(), b.Bits() + b.Stride() * 30));
    // The limit of 1000 lies above the 701 colours the frame can show, so this count is exact and
    // not cut short.
    EXPECT_EQ(CountColours(a, drawn, 1000), 255);
    EXPECT_EQ(a.Pixel(0, 0), RGBColor(9, 9, 9));
    EXPECT_EQ(CountColours(frames.Pixels[0], drawn, 300), 301) << "counting stops past the limit";
    // Opaque throughout, the border's colour counts and is reduced with the rest.
    EXPECT_EQ(CountColours(frames.Pixels[0], {}, 1000), 701);
    TBitmap24 few = frames.Pixels[0];
    EXPECT_EQ(ReduceColours(few, {}, 1000), 0) << "nothing to do";
}

TEST(ReduceColours, AnExactColourKeepsItsValueAndTakesOneOfTheColours) {
    TAnimationFrames frames;
    AddFrame(frames, 5, 700);
    TBitmap24 pixels = frames.Pixels[0];
    const TColor border = RGBColor(9, 9, 9);
    EXPECT_GT(ReduceColours(pixels, {}, 255, border), 0);
    // The border's colour is one of these 255, which leaves 254 for the 700 others.
    EXPECT_EQ(CountColours(pixels, {}, 1000), 255);
    EXPECT_EQ(pixels.Pixel(0, 0), border);
    TBitmap24 absent = frames.Pixels[0];
    ReduceColours(absent, frames.Coverage[0].Bytes(), 255, border);
    EXPECT_EQ(CountColours(absent, frames.Coverage[0].Bytes(), 1000), 255)
        << "a colour the drawn pixels do not show takes no place";
}

TEST(Animation, TrimBoundsAndCropping) {
    TAnimationFrames frames;
    AddFrame(frames, 0, 3);
    AddFrame(frames, 0, 3);
    frames.Coverage[0].Clear();
    frames.Coverage[0].Row(5)[10] = TCoverage::kDrawn;
    frames.Coverage[1].Clear();
    frames.Coverage[1].Row(20)[30] = TCoverage::kDrawn;
    frames.Coverage[1].Row(8)[4] = TCoverage::kDrawn;
    // The left edge comes from frame 1 and the top from frame 0; 31 and 21 are one past the pixel
    // at (30, 20).
    EXPECT_EQ(FigureBounds(frames), (TBounds{4, 5, 31, 21}));
    EXPECT_EQ(TrimBounds({4, 5, 31, 21}, 2, 40, 30), (TBounds{2, 3, 33, 23}));
    // A margin of 9 would start at (-5, -4), which becomes 0, while 31 + 9 and 21 + 9 just reach
    // 40 and 30.
    EXPECT_EQ(TrimBounds({4, 5, 31, 21}, 9, 40, 30), (TBounds{0, 0, 40, 30}));
    EXPECT_EQ(TrimBounds({}, 2, 40, 30), (TBounds{0, 0, 40, 30})) << "no figure: everything";
    TAnimationFrames none;
    AddFrame(none, 0, 3);
    none.Coverage[0].Clear();
    EXPECT_TRUE(FigureBounds(none).Empty());

    // Copied before the crop replaces the pixels; its (30, 20) becomes (26, 15).
    const TBitmap24 whole = frames.Pixels[1];
    CropFrames(frames, {4, 5, 31, 21});
    ASSERT_EQ(frames.Pixels[1].Width(), 27);
    ASSERT_EQ(frames.Coverage[1].Height(), 16);
    EXPECT_EQ(frames.Pixels[1].Pixel(26, 15), whole.Pixel(30, 20));
    EXPECT_TRUE(frames.Coverage[1].Drawn(26, 15));
    EXPECT_TRUE(frames.Coverage[0].Drawn(6, 0));
}
