/*
 * Decodes the animations that RunRender writes and compares them with single pictures from
 * ViewerPicture, which serve as the reference for every pixel. Which pixels belong to the figure
 * is found by rendering the same view over two background colours and keeping those that do not
 * change. On that basis the tests check colours, transparency and the trimmed rectangle; others
 * check delays, loop counts, frame counts and the names of batch files.
 */
#include "compose/Animation.h"
#include "RenderFixture.h"
#include "fixture/AnimationFile.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// The choice rests on the exact lower-case ending, so a path that does not end in ".gif" goes to
// the WebP decoder.
TDecodedAnimation Decode(const std::string& path) {
    return path.ends_with(".gif") ? DecodeGif(path) : DecodeWebP(path);
}

// Pixels that show the same under two backgrounds are the ones a layer drew.
bool Drawn(const TBitmap24& a, const TBitmap24& b, int x, int y) {
    // Both pictures must show the same view and frame and differ only in background. A layer pixel
    // that happens to have one of the background colours still counts as drawn, since it is equal
    // in both.
    return a.Pixel(x, y) == b.Pixel(x, y);
}
} // namespace

// Frame by frame the renderer's own single pictures, with the delays and loop count asked for,
// and alpha 0 exactly where no layer drew, also when the background is a figure colour. The
// mounted action with the outfit has layers of 3 frames over a mount of 7: seven frames.
TEST(Animation, EachFrameIsTheSinglePictureWithItsDelayLoopsAndCoverage) {
    TRenderFixture f;
    f.Game.Write();
    const std::string outfit = f / "outfit.plm";
    // This colour becomes the background of every run below, so that some figure pixels cannot be
    // told from the background by colour alone.
    const TColor figure = ViewerPicture(f.Path(), View(1, 2, 1, 0, 0), 338, 256, outfit)
                              .Pixel(169, 188); // the body, over the mount
    // The picture was taken over background 0, so any other value proves that a layer covers the
    // chosen point.
    ASSERT_NE(figure, 0);
    const struct {
        const char* file;
        std::vector<std::string> extra;
        // What the decoded file must report, not always what was asked for: GIF stores 155 ms as
        // 15.5 hundredths rounded to 16, which reads back as 160, while WebP keeps 155. Without
        // --delay it is 150.
        int delayMs;
        int loops;
        bool transparent;
    } cases[] = {
        {"a.gif", {"--delay", "80", "--loop", "3", "--transparent"}, 80, 3, true},
        {"b.webp", {"--delay", "80", "--loop", "3", "--transparent"}, 80, 3, true},
        {"c.gif", {}, 150, 0, false},
        {"d.webp", {"--delay", "155"}, 155, 0, false},
        {"e.gif", {"--delay", "155"}, 160, 0, false}, // hundredths, rounded
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {
            "--game", f.Path(),      "--character", outfit,         "--action",
            "1",      "--direction", "2",           "--background", std::to_string(figure),
            "-o",     f / c.file};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const TRunResult r = RunRender(args);
        ASSERT_EQ(r.Code, 0) << c.file << ": " << r.Err;
        EXPECT_EQ(r.Err, "") << c.file;
        const TDecodedAnimation a = Decode(f / c.file);
        EXPECT_EQ(a.Loops, c.loops) << c.file;
        // The frame count and size are asserted, not just expected, because the loops below index
        // seven frames of 338 by 256 pixels.
        ASSERT_EQ(a.Frames.size(), 7u) << c.file;
        ASSERT_EQ(a.Width, 338);
        ASSERT_EQ(a.Height, 256);
        for (std::size_t n = 0; n < 7; ++n) {
            const auto frame = static_cast<std::int32_t>(n);
            EXPECT_EQ(a.Frames[n].DelayMs, c.delayMs) << c.file << " " << n;
            const TBitmap24 single =
                ViewerPicture(f.Path(), View(1, 2, 1, figure, frame), 338, 256, outfit);
            // Same view and frame as the picture above with only the background changed, as Drawn
            // requires.
            const TBitmap24 other =
                ViewerPicture(f.Path(), View(1, 2, 1, RGBColor(1, 2, 3), frame), 338, 256, outfit);
            int opaqueOfBackground = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 338; ++x) {
                    const bool drawn = Drawn(single, other, x, y);
                    const int alpha = a.Alpha(n, x, y);
                    // The condition groups as (transparent and not drawn): without --transparent
                    // each pixel must be opaque, background included.
                    ASSERT_EQ(alpha, c.transparent && !drawn ? 0 : 255)
                        << c.file << " frame " << n << " at " << x << "," << y;
                    // Colour is compared only where the pixel is visible; under alpha 0 it carries
                    // no meaning.
                    if (alpha != 0)
                        ASSERT_EQ(a.Pixel(n, x, y), single.Pixel(x, y))
                            << c.file << " frame " << n << " at " << x << "," << y;
                    // Counts the figure pixels that share the background's colour. A renderer that
                    // made pixels transparent by matching colour would lose exactly these.
                    opaqueOfBackground += drawn && single.Pixel(x, y) == figure;
                }
            // Only the first frame is sure to have such a pixel, because the colour was picked
            // from frame 0.
            if (n == 0) EXPECT_GT(opaqueOfBackground, 0) << c.file;
        }
    }
}

// Walk with the first body (5 frames) has 5 frames, with the outfit (every layer 3) 3; Ride adds
// the mount of 7, which outlasts both.
TEST(Animation, FrameCountIsTheLongestLayerDrawnMountIncluded) {
    TRenderFixture f;
    f.Game.Write();
    const struct {
        std::vector<std::string> args;
        std::size_t frames;
    } cases[] = {
        {{"--action", "0"}, 5},
        {{"--action", "0", "--character", f / "outfit.plm"}, 3},
        {{"--action", "1", "--character", f / "outfit.plm"}, 7},
        {{"--action", "1"}, 7},
    };
    // The cases share one output name, so the exit code is asserted before decoding; otherwise a
    // failed run could be judged by the previous case's file.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--game", f.Path(), "-o", f / "n.webp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TRunResult r = RunRender(args);
        ASSERT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(DecodeWebP(f / "n.webp").Frames.size(), c.frames) << args.back();
    }
}

// --trim: one crop for all frames, the smallest rectangle holding every drawn pixel of any.
TEST(Animation, TrimCropsAllFramesToTheFiguresBoundsOverAllOfThem) {
    TRenderFixture f;
    f.Game.Write();
    const std::string outfit = f / "outfit.plm";
    // Starts inside out, with left and top at the far edges, so the first drawn pixel sets all
    // four sides. Right and bottom are exclusive: a lone pixel at 10,20 gives 10, 20, 11, 21.
    TBounds expected{338, 256, 0, 0};
    std::vector<TBitmap24> singles;
    // The bounds grow over all seven frames before anything is compared, and the pictures are kept
    // for the pixel check at the end.
    for (std::int32_t n = 0; n < 7; ++n) {
        singles.push_back(ViewerPicture(f.Path(), View(1, 5, 2, 0, n), 338, 256, outfit));
        const TBitmap24 other =
            ViewerPicture(f.Path(), View(1, 5, 2, RGBColor(1, 2, 3), n), 338, 256, outfit);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 338; ++x)
                if (Drawn(singles.back(), other, x, y))
                    expected = {std::min(expected.Left, x), std::min(expected.Top, y),
                                std::max(expected.Right, x + 1), std::max(expected.Bottom, y + 1)};
    }
    // With nothing drawn the rectangle would stay inside out and the size checks below would mean
    // nothing.
    ASSERT_FALSE(expected.Empty());
    ASSERT_EQ(RunRender({"--game", f.Path(), "--character", outfit, "--action", "1", "--direction",
                         "5", "--scale", "4", "--trim", "--transparent", "-o", f / "t.gif"})
                  .Code,
              0);
    const TDecodedAnimation a = DecodeGif(f / "t.gif");
    ASSERT_EQ(a.Width, expected.Width());
    ASSERT_EQ(a.Height, expected.Height());
    ASSERT_EQ(a.Frames.size(), 7u);
    // A pixel of the crop lies at the same place in the full picture shifted by the crop's left
    // and top, with one shift for all frames. Transparent pixels are skipped.
    for (std::size_t n = 0; n < 7; ++n)
        for (int y = 0; y < a.Height; ++y)
            for (int x = 0; x < a.Width; ++x)
                if (a.Alpha(n, x, y) != 0)
                    ASSERT_EQ(a.Pixel(n, x, y),
                              singles[n].Pixel(expected.Left + x, expected.Top + y))
                        << n << " at " << x << "," << y;
}

TEST(Animation, BatchesWriteOneFilePerActionAndDirectionNamedAsTheBatchNamesThem) {
    // The output goes to a folder of its own, apart from the game files.
    TRenderFixture f;
    f.Game.Write();
    TTempDir out;
    ASSERT_EQ(RunRender({"--game", f.Path(), "--all-actions", "--all-directions", "--quiet", "-o",
                         out / "walk.gif"})
                  .Code,
              0);
    // The catalogue's three actions times eight directions make 24 files, each tagged before the
    // extension.
    for (int a = 0; a < 3; ++a)
        for (int d = 0; d < 8; ++d)
            EXPECT_TRUE(
                out.Exists("walk_a" + std::to_string(a) + "_d" + std::to_string(d) + ".gif"))
                << a << " " << d;
    // In a batch the name given is only a pattern and is not itself written.
    EXPECT_FALSE(out.Exists("walk.gif"));
    ASSERT_EQ(
        RunRender({"--game", f.Path(), "--all-directions", "--action", "2", "-o", out / "x.y.webp"})
            .Code,
        0);
    // Only the last dot starts the extension, so "x.y" stays whole, and the action's number is in
    // the name even though a single action was chosen.
    EXPECT_TRUE(out.Exists("x.y_a2_d7.webp"));
}
