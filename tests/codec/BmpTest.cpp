/*
 * Checks the BMP encoder byte by byte, then checks that the file writer puts out exactly those
 * bytes or fails without harm. Sample supplies a picture small enough for its offsets to be worked
 * out by hand: pixel data starts at byte 54 and the bottom row comes first. The writer tests take
 * EncodeBmp as their reference, so they rely on the layout tests above them. The last test limits
 * the file size to force a failed write and then reads the old file again.
 */
#include "codec/Bmp.h"
#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "fixture/ErrorText.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;

namespace {
// 3 x 2: the top row red, green, blue; the bottom row white, black, grey.
TBitmap24 Sample() {
    TBitmap24 picture(3, 2);
    picture.SetPixel(0, 0, RGBColor(255, 0, 0));
    picture.SetPixel(1, 0, RGBColor(0, 255, 0));
    picture.SetPixel(2, 0, RGBColor(0, 0, 255));
    picture.SetPixel(0, 1, RGBColor(255, 255, 255));
    picture.SetPixel(1, 1, RGBColor(0, 0, 0));
    // The three channels differ, so a swapped order shows in the expected bytes.
    picture.SetPixel(2, 1, RGBColor(128, 64, 32));
    return picture;
}
} // namespace

TEST(EncodeBmp, WritesEveryHeaderFieldForEachDepth) {
    // Rows are padded to a multiple of 4 bytes. Three pixels take 9 bytes at 24 bits, stored as
    // 12, and 6 at 16 bits, stored as 8; at 32 bits they fill 12 exactly. Depths 8 and 30 are
    // written as 24.
    const struct {
        int bits;
        std::uint32_t rowBytes;
    } cases[] = {{24, 12}, {32, 12}, {16, 8}, {8, 12}, {30, 12}};
    for (const auto& c : cases) {
        const auto b = EncodeBmp(Sample(), c.bits);
        const std::uint16_t written = c.bits == 32 || c.bits == 16 ? c.bits : 24;
        const std::uint32_t pixels = c.rowBytes * 2;
        ASSERT_EQ(b.size(), 54 + pixels) << c.bits;
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(le::U32(&b[2]), 54 + pixels);
        EXPECT_EQ(le::U32(&b[6]), 0u);
        // The pixels follow the 14-byte file header and the 40-byte info header.
        EXPECT_EQ(le::U32(&b[10]), 54u);
        EXPECT_EQ(le::U32(&b[14]), 40u);
        EXPECT_EQ(le::I32(&b[18]), 3);
        // A positive height tells readers that rows are stored from the bottom up.
        EXPECT_EQ(le::I32(&b[22]), 2);
        EXPECT_EQ(le::U16(&b[26]), 1);
        EXPECT_EQ(le::U16(&b[28]), written);
        // Zero means uncompressed, which at 16 bits per pixel implies five bits for each channel.
        EXPECT_EQ(le::U32(&b[30]), 0u);
        EXPECT_EQ(le::U32(&b[34]), pixels);
        for (int at : {38, 42, 46, 50})
            EXPECT_EQ(le::U32(&b[static_cast<std::size_t>(at)]), 0u) << at;
    }
}

TEST(EncodeBmp, StoresRowsBottomUpInEachPixelLayout) {
    const auto b24 = EncodeBmp(Sample(), 24);
    // First stored row is the bottom one: white, black, grey, then 3 padding bytes.
    const std::vector<std::uint8_t> bottom24 = {255, 255, 255, 0, 0, 0, 32, 64, 128, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b24.begin() + 54, b24.begin() + 66), bottom24);
    // The top row begins at 54 + 12 = 66, and red is the third byte of a pixel.
    EXPECT_EQ(b24[66 + 2], 255) << "top row starts with red: blue, green, red";

    const auto b32 = EncodeBmp(Sample(), 32);
    // The fourth byte of each 32-bit pixel is zero.
    const std::vector<std::uint8_t> bottom32 = {255, 255, 255, 0, 0, 0, 0, 0, 32, 64, 128, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b32.begin() + 54, b32.begin() + 66), bottom32);

    const auto b16 = EncodeBmp(Sample(), 16);
    EXPECT_EQ(le::U16(&b16[54]), 0x7FFF);
    EXPECT_EQ(le::U16(&b16[56]), 0x0000);
    // Each channel keeps its top five bits: 128, 64 and 32 shifted right by 3 give 16, 8 and 4.
    EXPECT_EQ(le::U16(&b16[58]), (16 << 10) | (8 << 5) | 4);
    EXPECT_EQ(le::U16(&b16[60]), 0) << "row padding";
    EXPECT_EQ(le::U16(&b16[62]), 31 << 10) << "top row: red";
}

TEST(WriteBmp, AnUncreatableFileFailsNamingIt) {
    fixture::TTempDir dir;
    const std::string name = dir / "no/such/folder.bmp";
    try {
        WriteBmp(name, Sample(), 24);
        // Reached only when nothing was thrown, so a silent success cannot pass.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + name);
    }
}

TEST(WriteBmp, TheFileIsTheEncodingAtEveryRowPadding) {
    // Widths 1 to 4 need 1, 2, 3 and 0 bytes of padding; what the picture's own padding bytes
    // hold must not reach the file, whether they are clean, all written or written in one row.
    struct Dirt {
        const char* Name;
        // EndRow is exclusive: 0 to 0 marks no row, and 1 to 2 marks just the middle one.
        int FirstRow, EndRow;
    };
    for (const Dirt& dirt : {Dirt{"clean", 0, 0}, Dirt{"every row", 0, 3}, Dirt{"one row", 1, 2}})
        for (int width = 1; width <= 4; ++width) {
            SCOPED_TRACE(dirt.Name);
            TBitmap24 picture(width, 3);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < width; ++x)
                    picture.SetPixel(x, y, RGBColor(10 * x + 1, 20 * y + 2, x + y + 3));
                // Starts right after the last pixel's bytes and runs to the end of the stored row.
                for (std::size_t p = static_cast<std::size_t>(width) * 3; p < picture.Stride(); ++p)
                    if (y >= dirt.FirstRow && y < dirt.EndRow) picture.Row(y)[p] = 0xEE;
            }
            fixture::TTempDir dir;
            for (int bits : {24, 32, 16}) {
                WriteBmp(dir / "p.bmp", picture, bits);
                auto expected = EncodeBmp(picture, bits);
                EXPECT_EQ(dir.ReadText("p.bmp"), std::string(expected.begin(), expected.end()))
                    << width << " " << bits;
                // The channel values stay at 42 or below and the largest file is 90 bytes, so 0xEE
                // can come only from the picture's padding.
                if (bits == 24)
                    for (std::uint8_t b : expected)
                        ASSERT_NE(b, 0xEE) << width;
            }
        }
}

TEST(WriteBmp, AFullDiskFailsWithAWriteErrorAndLeavesTheOldFileWhole) {
    fixture::TTempDir dir;
    dir.WriteText("old.bmp", "the old picture");
    const TBitmap24 large(200, 100);
    for (int bits : {24, 16}) {
        std::string message;
        {
            // The picture needs 60000 bytes at 24 bits and 40000 at 16, far above the limit. The
            // guard lives only for the write, so the checks below run outside its scope.
            const fixture::TFileSizeLimit full(1000);
            try {
                WriteBmp(dir / "old.bmp", large, bits);
            } catch (const Error& e) {
                message = e.message();
            }
        }
        // If nothing was thrown the message is still empty and this fails.
        EXPECT_EQ(message, "Stream write error") << bits;
        EXPECT_EQ(dir.ReadText("old.bmp"), "the old picture") << bits;
    }
    // This device refuses written data for lack of space, yet the expected message is the one for
    // creating the file, not for writing it.
    EXPECT_EQ(fixture::ErrorText([&] { WriteBmp("/dev/full", Sample(), 24); }),
              "Cannot create file /dev/full");
}
