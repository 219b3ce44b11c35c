#include "compose/Animation.h"
#include "codec/Gif.h"
#include "compose/Palette.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "fixture/AnimationFile.h"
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

namespace {
// A 40 x 30 frame whose drawn pixels (all but a border of 3) show exactly `colours` colours,
// numbered from `first` and spread over the colour cube; the border is undrawn.
void AddFrame(TAnimationFrames& frames, int first, int colours) {
    TBitmap24& pixels = frames.Pixels.emplace_back(40, 30);
    TCoverage& coverage = frames.Coverage.emplace_back(40, 30);
    pixels.Fill(RGBColor(9, 9, 9));
    int n = 0;
    for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 37; ++x, ++n) {
            const int c = first + n % colours;
            pixels.SetPixel(x, y, RGBColor(c * 37 % 256, c * 101 % 256, c * 13 / 3 % 256));
            coverage.Row(y)[x] = TCoverage::kDrawn;
        }
}

int Differs(TColor a, TColor b) {
    return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                     std::abs(BlueOf(a) - BlueOf(b))});
}
} // namespace

// GIF frames hold 255 colours: all frames in one table when they fit together, a table each
// when each fits, and beyond that the frame that does not fit is reduced, within the error
// the reduction states; frames that fit stay exact.
TEST(AnimationFile, GifThreePaletteCases) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> frames; // first colour, colours
        bool globalTable;
        std::vector<bool> exact;
    } cases[] = {
        {"together", {{0, 200}, {100, 155}}, true, {true, true}},
        {"each", {{0, 255}, {300, 255}, {600, 20}}, false, {true, true, true}},
        {"reduced", {{0, 100}, {300, 816}, {0, 255}}, false, {true, false, true}},
    };
    for (const auto& c : cases) {
        TAnimationFrames frames;
        for (auto [first, colours] : c.frames)
            AddFrame(frames, first, colours);
        const TAnimationFrames original = frames;
        TTempDir dir;
        const int error =
            WriteAnimationFile(*FindFormat("gif"), dir / "a.gif", frames, {70, 2}, true);
        const TDecodedAnimation a = DecodeGif(dir / "a.gif");
        EXPECT_EQ(a.GlobalTable, c.globalTable) << c.name;
        EXPECT_EQ(a.Loops, 2);
        ASSERT_EQ(a.Frames.size(), c.frames.size());
        const bool reduced = std::count(c.exact.begin(), c.exact.end(), false) > 0;
        EXPECT_EQ(error > 0, reduced) << c.name;
        // 816 colours spread over the cube: the stated bound stays well within a shade.
        EXPECT_LE(error, 24) << c.name;
        for (std::size_t f = 0; f < a.Frames.size(); ++f) {
            EXPECT_EQ(a.Frames[f].DelayMs, 70);
            int worst = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool drawn = original.Coverage[f].Drawn(x, y);
                    ASSERT_EQ(a.Alpha(f, x, y), drawn ? 255 : 0) << c.name;
                    if (drawn)
                        worst = std::max(worst,
                                         Differs(a.Pixel(f, x, y), original.Pixels[f].Pixel(x, y)));
                }
            if (c.exact[f])
                EXPECT_EQ(worst, 0) << c.name << " " << f;
            else
                EXPECT_TRUE(worst > 0 && worst <= error) << c.name << " " << f << ": " << worst;
        }
    }
}

TEST(ReduceColours, IsDeterministicBoundedAndLeavesFewColoursAndUndrawnPixelsAlone) {
    TAnimationFrames frames;
    AddFrame(frames, 5, 700);
    TBitmap24 a = frames.Pixels[0], b = frames.Pixels[0];
    const auto& drawn = frames.Coverage[0].Bytes();
    const int error = ReduceColours(a, drawn, 255);
    EXPECT_EQ(ReduceColours(b, drawn, 255), error);
    EXPECT_EQ(std::vector<std::uint8_t>(a.Bits(), a.Bits() + a.Stride() * 30),
              std::vector<std::uint8_t>(b.Bits(), b.Bits() + b.Stride() * 30));
    EXPECT_EQ(CountColours(a, drawn, 1000), 255);
    EXPECT_EQ(a.Pixel(0, 0), RGBColor(9, 9, 9));
    EXPECT_EQ(CountColours(frames.Pixels[0], drawn, 300), 301) << "counting stops past the limit";
    // Opaque throughout, the border's colour counts and is reduced with the rest.
    EXPECT_EQ(CountColours(frames.Pixels[0], {}, 1000), 701);
    TBitmap24 few = frames.Pixels[0];
    EXPECT_EQ(ReduceColours(few, {}, 1000), 0) << "nothing to do";
}

// An opaque GIF frame of more than 255 colours keeps its background exact, whatever colour it
// is; the figure's colours share the rest of the table.
TEST(AnimationFile, GifReductionKeepsTheBackgroundExact) {
    for (const TColor background :
         {RGBColor(255, 255, 255), RGBColor(0, 0, 0), RGBColor(9, 9, 9), RGBColor(250, 3, 128)}) {
        SCOPED_TRACE(background);
        TAnimationFrames frames;
        AddFrame(frames, 0, 816);
        AddFrame(frames, 40, 600);
        for (std::size_t f = 0; f < frames.Count(); ++f)
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if (!frames.Coverage[f].Drawn(x, y))
                        frames.Pixels[f].SetPixel(x, y, background);
        const TAnimationFrames original = frames;
        TTempDir dir;
        const int error = WriteAnimationFile(GifFormat(), dir / "a.gif", frames, {}, false);
        EXPECT_GT(error, 0);
        const TDecodedAnimation a = DecodeGif(dir / "a.gif");
        ASSERT_EQ(a.Frames.size(), 2u);
        for (std::size_t f = 0; f < 2; ++f) {
            int worst = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    if (!original.Coverage[f].Drawn(x, y))
                        ASSERT_EQ(a.Pixel(f, x, y), background) << f << " at " << x << "," << y;
                    worst =
                        std::max(worst, Differs(a.Pixel(f, x, y), original.Pixels[f].Pixel(x, y)));
                }
            EXPECT_LE(worst, error);
        }
    }
}

TEST(ReduceColours, AnExactColourKeepsItsValueAndTakesOneOfTheColours) {
    TAnimationFrames frames;
    AddFrame(frames, 5, 700);
    TBitmap24 pixels = frames.Pixels[0];
    const TColor border = RGBColor(9, 9, 9);
    EXPECT_GT(ReduceColours(pixels, {}, 255, border), 0);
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
    EXPECT_EQ(FigureBounds(frames), (TBounds{4, 5, 31, 21}));
    EXPECT_EQ(TrimBounds({4, 5, 31, 21}, 2, 40, 30), (TBounds{2, 3, 33, 23}));
    EXPECT_EQ(TrimBounds({4, 5, 31, 21}, 9, 40, 30), (TBounds{0, 0, 40, 30}));
    EXPECT_EQ(TrimBounds({}, 2, 40, 30), (TBounds{0, 0, 40, 30})) << "no figure: everything";
    TAnimationFrames none;
    AddFrame(none, 0, 3);
    none.Coverage[0].Clear();
    EXPECT_TRUE(FigureBounds(none).Empty());

    const TBitmap24 whole = frames.Pixels[1];
    CropFrames(frames, {4, 5, 31, 21});
    ASSERT_EQ(frames.Pixels[1].Width(), 27);
    ASSERT_EQ(frames.Coverage[1].Height(), 16);
    EXPECT_EQ(frames.Pixels[1].Pixel(26, 15), whole.Pixel(30, 20));
    EXPECT_TRUE(frames.Coverage[1].Drawn(26, 15));
    EXPECT_TRUE(frames.Coverage[0].Drawn(6, 0));
}

TEST(Animation, NamesOfBatchesAndPngFrames) {
    const struct {
        std::string path;
        int action, direction;
        std::string tagged;
    } tags[] = {
        {"walk.gif", 2, 5, "walk_a2_d5.gif"},
        {"/a.b/walk.webp", 0, 7, "/a.b/walk_a0_d7.webp"},
        {"/a.b/walk", 1, 1, "/a.b/walk_a1_d1"},
        {"x.y.png", 3, 0, "x.y_a3_d0.png"},
    };
    for (const auto& t : tags)
        EXPECT_EQ(TaggedName(t.path, t.action, t.direction), t.tagged);
    const struct {
        std::string path;
        std::int32_t n, count;
        std::string name;
    } frames[] = {
        {"d/walk.png", 0, 10, "d/walk_000.png"},
        {"d/walk.png", 9, 10, "d/walk_009.png"},
        {"walk", 12, 1000, "walk_012.png"},
        {"walk.png", 12, 1001, "walk_0012.png"},
    };
    for (const auto& f : frames)
        EXPECT_EQ(FrameFileName(f.path, f.n, f.count), f.name);
}

TEST(WriteAnimationFile, RefusesAHeldFileAndLeavesAnOldFileWholeOnAFailure) {
    TTempDir dir;
    dir.WriteText("a.gif", "old");
    TAnimationFrames frames;
    frames.Pixels.emplace_back(4, 4);
    frames.Coverage.emplace_back();
    frames.Coverage.back().SetSize(4, 4);
    TFileSet keep;
    keep.Add(TFileStream(dir / "a.gif", "a.gif").Id());
    EXPECT_EQ(
        ErrorText([&] { WriteAnimationFile(GifFormat(), dir / "a.gif", frames, {}, false, keep); }),
        "Cannot create file " + dir / "a.gif");
    {
        const TFileSizeLimit full(8);
        EXPECT_THROW(WriteAnimationFile(GifFormat(), dir / "a.gif", frames, {}, false), Error);
    }
    EXPECT_EQ(dir.ReadText("a.gif"), "old");
    WriteAnimationFile(GifFormat(), dir / "a.gif", frames, {}, false);
    EXPECT_NE(dir.ReadText("a.gif"), "old");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary left";
}
