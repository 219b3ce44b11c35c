/*
 * Writes animations through WriteAnimation, decodes the GIF again and compares it pixel by pixel
 * with the frames that went in. The first two tests cover the colour table: when frames stay
 * exact, when they are reduced, and that the returned error bounds the worst difference found. The
 * last test makes a write fail part way and checks that the old file survives and that no other
 * file remains.
 */
#include "fixture/AnimationFile.h"
#include "codec/Gif.h"
#include "compose/Animation.h"
#include "core/base/Error.h"
#include "core/base/Files.h"
#include "export/ExportJob.h"
#include "fixture/ColourFrames.h"
#include "fixture/ErrorText.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

// GIF frames hold 255 colours: all frames in one table when they fit together, a table each
// when each fits, and beyond that the frame that does not fit is reduced, within the error
// the reduction states; frames that fit stay exact.
TEST(WriteAnimation, GifThreePaletteCases) {
    // The counts sit on the limit. Together, colours 0 to 199 and 100 to 254 overlap and make
    // exactly 255, so one table holds them. In the second case no frame has more than 255, but all
    // three have 530 between them. In the third only the middle frame, with 816, is too large.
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
        // The decoded file is compared with this copy, taken before the writer sees the frames.
        const TAnimationFrames original = frames;
        TTempDir dir;
        std::vector<TAnimationFrame> list;
        for (std::size_t f = 0; f < frames.Count(); ++f)
            list.push_back({{frames.Pixels[f], frames.Coverage[f].Bytes()}, 70});
        THeldFrames held(list);
        const int error = WriteAnimation(*FindFormat("gif"), dir / "a.gif", held, 2);
        const TDecodedAnimation a = DecodeGif(dir / "a.gif");
        EXPECT_EQ(a.GlobalTable, c.globalTable) << c.name;
        EXPECT_EQ(a.Loops, 2);
        ASSERT_EQ(a.Frames.size(), c.frames.size());
        // The returned error must be above zero exactly when some frame of the case was reduced.
        const bool reduced = std::count(c.exact.begin(), c.exact.end(), false) > 0;
        EXPECT_EQ(error > 0, reduced) << c.name;
        // 816 colours spread over the cube: the stated bound stays well within a shade.
        EXPECT_LE(error, 24) << c.name;
        for (std::size_t f = 0; f < a.Frames.size(); ++f) {
            EXPECT_EQ(a.Frames[f].DelayMs, 70);
            int worst = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    // Clear pixels are checked for their alpha only, since their colour isn't
                    // seen; drawn ones also count towards the worst difference.
                    const bool drawn = original.Coverage[f].Drawn(x, y);
                    ASSERT_EQ(a.Alpha(f, x, y), drawn ? 255 : 0) << c.name;
                    if (drawn)
                        worst = std::max(worst,
                                         Differs(a.Pixel(f, x, y), original.Pixels[f].Pixel(x, y)));
                }
            // A reduced frame must differ somewhere, which proves that the case really reaches the
            // reduction, but by no more than the stated error.
            if (c.exact[f])
                EXPECT_EQ(worst, 0) << c.name << " " << f;
            else
                EXPECT_TRUE(worst > 0 && worst <= error) << c.name << " " << f << ": " << worst;
        }
    }
}

// An opaque GIF frame of more than 255 colours keeps its background exact, whatever colour it
// is; the figure's colours share the rest of the table.
TEST(WriteAnimation, GifReductionKeepsTheBackgroundExact) {
    for (const TColor background :
         {RGBColor(255, 255, 255), RGBColor(0, 0, 0), RGBColor(9, 9, 9), RGBColor(250, 3, 128)}) {
        SCOPED_TRACE(background);
        TAnimationFrames frames;
        // Both frames have far more than 255 colours, so neither can escape the reduction.
        AddFrame(frames, 0, 816);
        AddFrame(frames, 40, 600);
        // The frames are written without coverage, so the background has to be real pixels. They
        // are painted in before the copy is taken, which makes the copy the expected picture.
        for (std::size_t f = 0; f < frames.Count(); ++f)
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if (!frames.Coverage[f].Drawn(x, y))
                        frames.Pixels[f].SetPixel(x, y, background);
        const TAnimationFrames original = frames;
        TTempDir dir;
        std::vector<TAnimationFrame> list;
        for (std::size_t f = 0; f < frames.Count(); ++f)
            list.push_back({{frames.Pixels[f], {}}, 70});
        THeldFrames held(list);
        // The background is passed as well, so that the writer knows which colour must come
        // through unchanged.
        const int error = WriteAnimation(*FindFormat("gif"), dir / "a.gif", held, 0, background);
        EXPECT_GT(error, 0);
        const TDecodedAnimation a = DecodeGif(dir / "a.gif");
        ASSERT_EQ(a.Frames.size(), 2u);
        for (std::size_t f = 0; f < 2; ++f) {
            int worst = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    if (!original.Coverage[f].Drawn(x, y))
                        ASSERT_EQ(a.Pixel(f, x, y), background) << f << " at " << x << "," << y;
                    // Taken over the whole picture; background pixels, already required to be
                    // equal, add nothing to it.
                    worst =
                        std::max(worst, Differs(a.Pixel(f, x, y), original.Pixels[f].Pixel(x, y)));
                }
            EXPECT_LE(worst, error);
        }
    }
}

TEST(WriteAnimation, AFailureLeavesAnOldFileWholeAndNoTemporary) {
    TTempDir dir;
    dir.WriteText("a.gif", "old");
    const TBitmap24 pixels(4, 4);
    const std::vector<TAnimationFrame> list{{{pixels}, 100}};
    THeldFrames frames(list);
    {
        // Eight bytes are fewer than a GIF's 13-byte header and screen descriptor, so the write
        // must fail whatever the pictures hold. The limit ends with this block, leaving the next
        // write free to succeed.
        const TFileSizeLimit full(8);
        EXPECT_THROW(WriteAnimation(GifFormat(), dir / "a.gif", frames, 0), Error);
    }
    EXPECT_EQ(dir.ReadText("a.gif"), "old");
    // The same frames are written again after the failure, and this time the old file must be
    // replaced.
    WriteAnimation(GifFormat(), dir / "a.gif", frames, 0);
    EXPECT_NE(dir.ReadText("a.gif"), "old");
    // One entry means a.gif alone, after both the failed and the successful write.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary left";
}
