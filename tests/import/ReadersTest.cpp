#include "codec/Png.h"
#include "core/base/Error.h"
#include "import/PictureReaders.h"
#include "import/SheetIndex.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pelmora;

namespace {
std::string Failure(const auto& read) {
    try {
        read();
    } catch (const Error& e) {
        return e.message();
    }
    return "(read)";
}
} // namespace

// A 2 x 2 BMP of 24 bits, bottom-up, assembled by hand:
//
//   0  "BM"  2 size 70   10 pixel offset 54   14 header 40   18 width 2   22 height 2
//   26 planes 1   28 bits 24   30 compression 0
//   54 bottom row: blue (0,0,255) red (255,0,0) + 2 bytes padding
//   62 top row:    green (0,255,0) white + 2 bytes padding
TEST(PictureReaders, ReadsABmpAssembledByHand) {
    std::vector<std::uint8_t> bmp(70, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 70);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    const std::uint8_t pixels[] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0};
    std::copy(std::begin(pixels), std::end(pixels), bmp.begin() + 54);
    const TRgbaPicture picture = DecodeBmpPicture(bmp, "hand.bmp");
    ASSERT_EQ(picture.Width, 2);
    ASSERT_EQ(picture.Height, 2);
    const std::vector<std::uint8_t> want = {0, 255, 0,   255, 255, 255, 255, 255,
                                            0, 0,   255, 255, 255, 0,   0,   255};
    EXPECT_EQ(picture.Rgba, want);

    // The same header claiming more rows than the bytes hold, or 8 bits a pixel.
    put32(22, 3);
    EXPECT_NE(Failure([&] { DecodeBmpPicture(bmp, "cut.bmp"); }).find("the pixels end"),
              std::string::npos);
    put32(22, 2);
    bmp[28] = 8;
    EXPECT_NE(Failure([&] { DecodeBmpPicture(bmp, "eight.bmp"); }).find("8 bits a pixel"),
              std::string::npos);
}

TEST(PictureReaders, EachReaderNamesTheFileItCannotRead) {
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    EXPECT_EQ(
        Failure([&] { DecodePngPicture(junk, "a.png"); }).rfind("a.png is not a readable PNG", 0),
        0u);
    EXPECT_EQ(
        Failure([&] { DecodeBmpPicture(junk, "a.bmp"); }).rfind("a.bmp is not a readable BMP", 0),
        0u);
    EXPECT_EQ(
        Failure([&] { DecodeGifFrames(junk, "a.gif"); }).rfind("a.gif is not a readable GIF", 0),
        0u);
    EXPECT_EQ(Failure([&] {
                  DecodeWebPFrames(junk, "a.webp");
              }).rfind("a.webp is not a readable WebP", 0),
              0u);
}

// A GIF (found by fuzzing) whose image data ends in a way giflib gives no words for: the
// failure names the file rather than building a text from giflib's null pointer.
TEST(PictureReaders, AGifFailureGiflibCannotNameIsStillTold) {
    const std::vector<std::uint8_t> gif{
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x10, 0x00, 0x08, 0x00, 0xf4, 0x00, 0x00, 0x50, 0x28,
        0xc8, 0x78, 0x28, 0xc8, 0xa0, 0x28, 0xc8, 0xc8, 0x28, 0xc8, 0x50, 0x3c, 0xc8, 0x78, 0x3c,
        0xc8, 0xa0, 0x3c, 0xc8, 0xc8, 0x3c, 0xc8, 0x50, 0x50, 0xc8, 0x78, 0x50, 0xc8, 0x66, 0x00,
        0xc8, 0xc8, 0x50, 0xc8, 0x50, 0x64, 0xc8, 0x78, 0x64, 0xc8, 0xa0, 0x64, 0xc8, 0xc8, 0x64,
        0xc8, 0x50, 0x78, 0xc8, 0x78, 0x78, 0xc8, 0xa0, 0x78, 0xc8, 0xc8, 0x78, 0xc8, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45,
        0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x09, 0x0a, 0x00, 0x14,
        0x00, 0x2c, 0x00, 0x00, 0x7e, 0x18, 0x47, 0x3c, 0xd7, 0x23, 0x92, 0x28, 0x0b, 0xa9, 0xf3,
        0x24, 0x46, 0xc3, 0x2b, 0x08, 0x0e, 0x8b, 0x23, 0x48, 0x44, 0x32, 0x21, 0x29, 0x99, 0xa8,
        0x28, 0x25, 0x04, 0x00, 0x3b,
    };
    EXPECT_EQ(
        Failure([&] { DecodeGifFrames(gif, "cut.gif"); }).rfind("cut.gif is not a readable GIF", 0),
        0u);
}

TEST(SheetIndex, ReadsTheFieldsAnImportUsesAndRefusesWhatItCannotUse) {
    const std::string good =
        R"({"image": "s.png", "scale": 2, "anchor": {"x": 5, "y": 7}, "extra": [1],
            "frames": [{"x": 0, "y": 0, "w": 8, "h": 10, "action": 3, "direction": 2,
                        "frame": 1, "actionName": "Run"}]})";
    const TSheetIndex index = ParseSheetIndex(good, "s.json");
    EXPECT_EQ(index.Image, "s.png");
    EXPECT_EQ(index.Scale, 2);
    EXPECT_EQ(index.Anchor, (TPoint{5, 7}));
    ASSERT_EQ(index.Tiles.size(), 1u);
    EXPECT_EQ(index.Tiles[0].Action, 3);
    EXPECT_EQ(index.Tiles[0].Direction, 2);
    EXPECT_EQ(index.Tiles[0].Frame, 1);

    // A tile at scale 2 keeps one pixel of each square lined up with the anchor's: the anchor
    // (5, 7) lies at (2, 3) of the tile brought back to scale 1.
    TRgbaPicture sheet{8, 10, std::vector<std::uint8_t>(8 * 10 * 4, 0)};
    const auto frames = CutSheet(sheet, index, "s.png");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Picture.Width, 4);
    EXPECT_EQ(frames[0].Picture.Height, 5);
    EXPECT_EQ(frames[0].Anchor, (TPoint{2, 3}));
    sheet.Width = 6;
    EXPECT_NE(Failure([&] { CutSheet(sheet, index, "s.png"); }).find("outside the sheet"),
              std::string::npos);

    const struct {
        const char* name;
        const char* text;
        const char* says;
    } bad[] = {
        {"no JSON", "{", "s.json is not a sheet index ("},
        {"scale 3", R"({"scale": 3, "anchor": {"x": 0, "y": 0}, "frames": []})", "scale of 3"},
        {"no anchor", R"({"scale": 1, "frames": []})", "anchor"},
        {"text for a number", R"({"scale": 1, "anchor": {"x": "0", "y": 0}, "frames": []})",
         "\"x\""},
        {"empty tile",
         R"({"scale": 1, "anchor": {"x": 0, "y": 0}, "frames": [{"x": 0, "y": 0, "w": 0,
             "h": 1, "action": 0, "direction": 0, "frame": 0}]})",
         "no pixels"},
    };
    for (const auto& c : bad)
        EXPECT_NE(Failure([&] { ParseSheetIndex(c.text, "s.json"); }).find(c.says),
                  std::string::npos)
            << c.name;
}

// A reader keeps only the rectangle of the figure, decoding a PNG or BMP a row at a time: a
// large picture with one pixel drawn keeps that pixel; what no frame can hold, or no import
// should hold whole, is refused before it is kept.
TEST(PictureReaders, KeepOnlyTheFiguresRectangle) {
    const TColor key = RGBColor(0, 0, 255);
    TBitmap24 large(3000, 1500);
    large.Fill(key);
    large.SetPixel(2000, 1000, RGBColor(10, 20, 30));
    large.SetPixel(2003, 1001, RGBColor(10, 20, 30));
    const std::vector<std::uint8_t> png = EncodePng(large);
    const TKeeping keyed{{key, {}}, true, nullptr};
    const TRgbaPicture kept = DecodePngPicture(png, "large.png", kMaxImportPixels, keyed);
    EXPECT_EQ(kept.Width, 3000);
    EXPECT_EQ(kept.Height, 1500);
    EXPECT_EQ(kept.Left, 2000);
    EXPECT_EQ(kept.Top, 1000);
    EXPECT_EQ(kept.KeptW(), 4);
    EXPECT_EQ(kept.KeptH(), 2);
    EXPECT_EQ(kept.Rgba.size(), 4u * 2 * 4);
    EXPECT_EQ(kept.At(2000, 1000)[0], 10);
    EXPECT_EQ(kept.At(5, 5)[3], 0);

    // A GIF header declaring a canvas of 8192 x 8192 and nothing else.
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0, 32, 0, 32, 0, 0, 0, ';'};
    std::int64_t budget = 16; // the two pixels fit, their rectangle of 4 x 2 does not
    const struct {
        const char* name;
        std::function<void()> read;
        const char* says;
    } refused[] = {
        {"a figure wider than a frame",
         [&] { DecodePngPicture(png, "wide.png", kMaxImportPixels, {}); },
         "wide.png: the figure is 3000 pixels wide; a frame holds at most 512"},
        {"a GIF canvas no import holds whole", [&] { DecodeGifFrames(gif, "big.gif"); },
         "big.gif is 8192 x 8192 pixels; an animation's canvas may have 1 to 4194304"},
        {"more kept than the import's budget",
         [&] {
             DecodePngPicture(png, "many.png", kMaxImportPixels, {{key, {}}, true, &budget});
         },
         "many.png: the pictures of this import keep more than"},
    };
    for (const auto& c : refused)
        EXPECT_NE(Failure(c.read).find(c.says), std::string::npos)
            << c.name << ": " << Failure(c.read);
}
