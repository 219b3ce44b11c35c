/*
 * Writes small synthetic animations as GIF and WebP, then reads them back with giflib and libwebp
 * and compares them with the source frames. MakeFrame builds pixels and coverage with a chosen
 * number of colours, Frames turns them into the writer's input, and the tests walk the decoded
 * frames in the same order. The 31 x 17 size is repeated in the loops and index sums, so it has to
 * change everywhere together. A further test pins the messages for animations GIF cannot hold and
 * for a file that cannot be created.
 */
#include "codec/Format.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"

#include <cstring>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <webp/demux.h>

using namespace pelmora;
using pelmora::fixture::ErrorText;

namespace {
// Delays are in milliseconds; GIF keeps them rounded to hundredths (74 is 7, 125 is 13).
// A 31 x 17 frame whose covered pixels show exactly `colours` colours, numbered from `first`;
// every fifth pixel is left uncovered, or with `ramp` coverage runs through every value.
struct TTestFrame {
    TBitmap24 Pixels;
    std::vector<std::uint8_t> Coverage;
    int DelayMs;
};

// Neighbouring numbers differ in red and blue, while green moves by 5 once in seven numbers
// because the division comes first. Number 10 gives red 31, green 5 and blue 245.
TColor ColourNumber(int n) {
    return RGBColor(n * 3 + 1, n / 7 * 5, 255 - n % 251);
}

TTestFrame MakeFrame(int first, int colours, int delayMs, bool ramp = false) {
    TTestFrame f{TBitmap24(31, 17), {}, delayMs};
    f.Coverage.resize(31 * 17);
    // Without `ramp`, 106 of the 527 pixels are hidden and 421 covered, so 421 is the most colours
    // a frame can show. A larger request, such as 900, gives each covered pixel a number of its
    // own.
    int covered = 0; // the colours count covered pixels only, so a frame has exactly `colours`
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 31; ++x) {
            const int i = y * 31 + x;
            const bool hidden = !ramp && i % 5 == 0;
            // Hidden pixels take colour `first` and leave the counter alone, so the covered ones
            // run through the numbers without gaps.
            f.Pixels.SetPixel(x, y, ColourNumber(first + (hidden ? 0 : covered++) % colours));
            // The cast wraps at 256, and 7 shares no factor with 256, so 527 pixels pass through
            // all 256 values. Coverage is 0 at pixels 0, 256 and 512.
            f.Coverage[static_cast<std::size_t>(i)] =
                ramp ? static_cast<std::uint8_t>(i * 7) : (hidden ? 0 : 255);
        }
    return f;
}

std::vector<TAnimationFrame> Frames(const std::vector<TTestFrame>& frames) {
    std::vector<TAnimationFrame> out;
    for (const TTestFrame& f : frames)
        out.push_back({{f.Pixels, f.Coverage}, f.DelayMs});
    return out;
}

// Lets unique_ptr close the file on every way out, including a failed ASSERT. The null argument
// drops the error code of the close.
struct TGifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The NETSCAPE2.0 loop count among a picture's extension blocks; -1 when there is none.
int GifLoopCount(const SavedImage& image) {
    // The count sits in the block after the one with the name, so the search stops one short of
    // the end to keep i + 1 in range.
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = image.ExtensionBlocks[i];
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
            const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
            // The count is 16 bits, low byte first, after a leading byte: bytes 1, 3, 0 mean 3
            // loops.
            return data.Bytes[1] | data.Bytes[2] << 8;
        }
    }
    return -1;
}

} // namespace

TEST(Gif, DecodesToTheFramesColoursTransparencyDelaysAndLoops) {
    // In the first case the second frame's colours, 100 to 254, lie within the first frame's 0 to
    // 254, so 255 colours and a transparent index fill one table of 256. In the second case the
    // frames show 200, 255 and 3 different colours, 458 together, which no single table can hold.
    const struct {
        const char* name;
        std::vector<TTestFrame> frames;
        int loops;
        bool globalTable;
    } cases[] = {
        {"shared colours: one table", {MakeFrame(0, 255, 100), MakeFrame(100, 155, 74)}, 0, true},
        {"each frame its own colours",
         {MakeFrame(0, 200, 40), MakeFrame(200, 255, 125), MakeFrame(500, 3, 10)},
         3,
         false},
    };
    for (const auto& c : cases) {
        fixture::TTempDir dir;
        const auto frames = Frames(c.frames);
        FindFormat("gif")->WriteAnimation(dir / "a.gif", frames, c.loops);

        int error = 0;
        std::unique_ptr<GifFileType, TGifCloser> gif(
            DGifOpenFileName((dir / "a.gif").c_str(), &error));
        ASSERT_TRUE(gif) << c.name;
        // Reads the whole file into SavedImages; the checks below index that array, so a failure
        // here has to stop the test.
        ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK) << c.name;
        ASSERT_EQ(gif->ImageCount, static_cast<int>(frames.size())) << c.name;
        EXPECT_EQ(gif->SColorMap != nullptr, c.globalTable) << c.name;
        // A loop count of 0 must be written out too, as GifLoopCount returns -1 when the block is
        // absent.
        EXPECT_EQ(GifLoopCount(gif->SavedImages[0]), c.loops) << c.name;
        for (int f = 0; f < gif->ImageCount; ++f) {
            const SavedImage& image = gif->SavedImages[f];
            // A frame's own table takes precedence over the global one.
            const ColorMapObject* map =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            ASSERT_NE(map, nullptr);
            GraphicsControlBlock control{};
            ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), f, &control), GIF_OK);
            // Adding 5 before the division rounds to the nearest hundredth: 74 gives 79 / 10 = 7,
            // and 125 gives 130 / 10 = 13.
            EXPECT_EQ(control.DelayTime, (c.frames[f].DelayMs + 5) / 10) << c.name << " " << f;
            // Clearing each frame before the next keeps old pixels from showing through the
            // transparent ones.
            EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND);
            const TTestFrame& expected = c.frames[static_cast<std::size_t>(f)];
            for (int y = 0; y < 17; ++y)
                for (int x = 0; x < 31; ++x) {
                    const int i = y * 31 + x;
                    // The raster is indexed with the full frame width, so this holds only while
                    // the stored image is not cropped to its changed part.
                    const int index = image.RasterBits[i];
                    if (expected.Coverage[static_cast<std::size_t>(i)] == 0) {
                        ASSERT_EQ(index, control.TransparentColor) << c.name << " " << f;
                        continue;
                    }
                    // A covered pixel that used the transparent index would vanish, even if the
                    // table held the right colour there.
                    ASSERT_NE(index, control.TransparentColor);
                    const GifColorType& rgb = map->Colors[index];
                    ASSERT_EQ(RGBColor(rgb.Red, rgb.Green, rgb.Blue), expected.Pixels.Pixel(x, y))
                        << c.name << " frame " << f << " at " << x << "," << y;
                }
        }
    }
}

TEST(Gif, RefusesWhatItCannotHold) {
    fixture::TTempDir dir;
    // One of the 256 indexes is kept for transparency, so 256 colours are one too many. Frames are
    // counted from 0, hence "Frame 1" for the second.
    const std::vector<TTestFrame> tooMany = {MakeFrame(0, 10, 5), MakeFrame(0, 256, 5)};
    EXPECT_EQ(
        ErrorText([&] { FindFormat("gif")->WriteAnimation(dir / "a.gif", Frames(tooMany), 0); }),
        "Frame 1 has more than 255 colours, more than a GIF frame holds");
    TTestFrame small = MakeFrame(0, 3, 5);
    small.Pixels.SetSize(4, 4);
    const std::vector<TTestFrame> sizes = {MakeFrame(0, 3, 5), small};
    EXPECT_EQ(
        ErrorText([&] { FindFormat("gif")->WriteAnimation(dir / "a.gif", Frames(sizes), 0); }),
        "The frames of an animation must all be of one size");
    EXPECT_EQ(ErrorText([&] {
                  FindFormat("gif")->WriteAnimation(dir / "no/a.gif", Frames({MakeFrame(0, 3, 5)}),
                                                    0);
              }),
              "Cannot create file " + dir / "no/a.gif");
}

TEST(WebP, DecodesToTheFramesPixelsCoverageDelaysAndLoops) {
    // The first two frames show 300 and 421 colours, more than a palette of 256 could carry, and
    // the ramps try partial coverage as well.
    const std::vector<TTestFrame> source = {MakeFrame(0, 300, 100, true), MakeFrame(7, 900, 255),
                                            MakeFrame(3, 2, 55, true)};
    fixture::TTempDir dir;
    FindFormat("webp")->WriteAnimation(dir / "a.webp", Frames(source), 4);

    const std::string bytes = dir.ReadText("a.webp");
    // The decoder reads from this memory throughout its life, so `bytes` is declared first and
    // destroyed after it.
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    options.color_mode = MODE_RGBA;
    std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    ASSERT_TRUE(decoder);
    WebPAnimInfo info;
    ASSERT_TRUE(WebPAnimDecoderGetInfo(decoder.get(), &info));
    EXPECT_EQ(info.loop_count, 4u);
    EXPECT_EQ(info.frame_count, 3u);
    ASSERT_EQ(info.canvas_width, 31u);
    ASSERT_EQ(info.canvas_height, 17u);
    int end = 0;
    for (const TTestFrame& expected : source) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        // The decoder returns the composed canvas, so a frame has to replace the one before it;
        // blending would alter partly covered pixels. The buffer belongs to the decoder and holds
        // only until the next call.
        ASSERT_TRUE(WebPAnimDecoderGetNext(decoder.get(), &rgba, &timestamp));
        end += expected.DelayMs;
        // Timestamps mark the end of a frame, so delays add up: 100, 355, 410.
        EXPECT_EQ(timestamp, end);
        for (int i = 0; i < 31 * 17; ++i) {
            const std::uint8_t* p = rgba + 4 * i;
            const std::uint8_t coverage = expected.Coverage[static_cast<std::size_t>(i)];
            ASSERT_EQ(p[3], coverage) << i;
            // The colour under a wholly transparent pixel is not compared; only its zero coverage
            // counts.
            if (coverage != 0)
                ASSERT_EQ(RGBColor(p[0], p[1], p[2]), expected.Pixels.Pixel(i % 31, i / 31)) << i;
        }
    }
    EXPECT_FALSE(WebPAnimDecoderHasMoreFrames(decoder.get()));
}
