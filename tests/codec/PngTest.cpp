/*
 * Checks PNG output by decoding it and comparing size, colours and alpha with the source, and
 * checks the messages when encoding or writing fails. Gradient and AlphaPattern supply predictable
 * input. The same rows are also sent through TPngWriter one by one, which must give the same bytes
 * as encoding the whole picture. A writer takes its rows from the top down and is closed with
 * Finish.
 */
#include "codec/Png.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/PngFile.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// Every pixel different, so a swapped channel, a shifted row or a lost row shows.
TBitmap24 Gradient(int width, int height) {
    TBitmap24 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, RGBColor(x * 7 + 1, y * 11 + 2, (x ^ y) * 13 + 3));
    return picture;
}

// Values lie row by row without padding, so pixel x, y is at y * width + x. Every third one is 0
// and the others wrap at 256: index 1 gives 37, index 7 gives 259 - 256 = 3.
std::vector<std::uint8_t> AlphaPattern(int width, int height) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i * 37);
    return alpha;
}

} // namespace

TEST(Png, DecodesToThePicturesPixelsWithAndWithoutAlpha) {
    const struct {
        const char* name;
        int width, height;
        bool alpha;
    } cases[] = {
        {"one pixel", 1, 1, false},
        {"odd width", 37, 5, false},
        {"padded rows, alpha", 5, 9, true},
        {"wide, alpha", 300, 2, true},
    };
    for (const auto& c : cases) {
        const TBitmap24 picture = Gradient(c.width, c.height);
        // An empty vector stands for a picture without alpha, and the decoded file must then
        // report none.
        const auto alpha = c.alpha ? AlphaPattern(c.width, c.height) : std::vector<std::uint8_t>{};
        const TDecodedPng png = DecodePng(EncodePng(picture, alpha));
        ASSERT_EQ(png.Width, c.width) << c.name;
        ASSERT_EQ(png.Height, c.height) << c.name;
        EXPECT_EQ(png.HasAlpha, c.alpha) << c.name;
        EXPECT_TRUE(png.Holds(0, 0, picture)) << c.name;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(png.Alpha(x, y), c.alpha ? alpha[y * c.width + x] : 255)
                    << c.name << " " << x << "," << y;
    }
}

TEST(Png, RowsStreamedOneAtATimeMakeTheSameFile) {
    const TBitmap24 picture = Gradient(20, 6);
    const auto alpha = AlphaPattern(20, 6);
    TTempDir dir;
    {
        // The inner scope ends the writer's life before the file is read back.
        TPngWriter writer(dir / "s.png", 20, 6, true);
        for (int y = 0; y < 6; ++y)
            writer.WriteRow(picture.Row(y), alpha.data() + y * 20);
        writer.Finish();
    }
    const std::string file = dir.ReadText("s.png");
    const auto whole = EncodePng(picture, alpha);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), whole);

    // Without an alpha row the pixel is opaque.
    std::vector<std::uint8_t> bytes;
    // The writer is still told that there is alpha; only the rows come without it.
    TPngWriter writer(bytes, 20, 6, true);
    for (int y = 0; y < 6; ++y)
        writer.WriteRow(picture.Row(y));
    writer.Finish();
    const TDecodedPng png = DecodePng(bytes);
    EXPECT_TRUE(png.Holds(0, 0, picture));
    // The last pixel of the last row, so the opaque default has to reach the end.
    EXPECT_EQ(png.Alpha(19, 5), 255);
}

TEST(Png, FailuresNameTheFileOrTheWrite) {
    TTempDir dir;
    const TBitmap24 picture = Gradient(64, 64);
    const std::string missing = dir / "no/such.png";
    EXPECT_EQ(ErrorText([&] { WritePng(missing, picture); }), "Cannot create file " + missing);
    dir.WriteText("old.png", "the old picture");
    {
        // The picture must stay big enough for its PNG to pass 1000 bytes, or the write would
        // succeed and no error would come.
        const fixture::TFileSizeLimit full(1000);
        EXPECT_EQ(ErrorText([&] { WritePng(dir / "old.png", picture); }), "Stream write error");
    }
    EXPECT_EQ(dir.ReadText("old.png"), "the old picture");
    EXPECT_EQ(ErrorText([&] { EncodePng(TBitmap24(0, 3)); }),
              "Cannot encode a picture of 0 x 3 pixels as PNG");
    EXPECT_EQ(ErrorText([&] {
                  std::vector<std::uint8_t> bytes;
                  TPngWriter writer(bytes, 4, 3, false);
                  // The row comes from a picture 64 pixels wide, more than the 4 this writer
                  // needs. Finish then finds 1 row of the 3 announced.
                  writer.WriteRow(picture.Row(0));
                  writer.Finish();
              }),
              "PNG picture ended after 1 of 3 rows");
}
