/*
 * Checks how image formats are looked up, what they declare they can hold, and whether writing
 * through the common interface respects that. Lookup goes by name or by file ending and yields a
 * null pointer when nothing fits. The capability flags are compared with fixed expectations, and
 * the last test writes one picture through two formats to see what becomes of its coverage.
 */
#include "codec/Format.h"
#include "core/base/Error.h"
#include "fixture/PngFile.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace pelmora;

TEST(Formats, AreFoundByNameOrFileEndingInAnyCase) {
    // A leading dot and letter case are ignored, but part of a name such as "pn" finds nothing.
    const struct {
        const char* query;
        const char* found; // nullptr: none
    } cases[] = {
        {"bmp", "bmp"},    {"PNG", "png"}, {".png", "png"}, {"Bmp", "bmp"},
        {"jpeg", nullptr}, {"", nullptr},  {".", nullptr},  {"pn", nullptr},
    };
    for (const auto& c : cases) {
        const TImageFormat* format = FindFormat(c.query);
        if (!c.found) {
            EXPECT_EQ(format, nullptr) << c.query;
            continue;
        }
        ASSERT_NE(format, nullptr) << c.query;
        EXPECT_EQ(format->Name(), c.found);
    }
    // Only a dot in the last part of the path counts, so "a.png/noext" has no ending.
    const struct {
        const char* path;
        const char* found;
    } files[] = {
        {"out/walk.BMP", "bmp"}, {"a.b/sheet.png", "png"}, {"a.png/noext", nullptr},
        {"noext", nullptr},      {"shot.jpeg", nullptr},
    };
    for (const auto& f : files) {
        const TImageFormat* format = FormatOfFile(f.path);
        // Turns a missing format into "none" on both sides, so no null pointer is dereferenced or
        // compared as text.
        EXPECT_EQ(format ? format->Name() : "none", f.found ? f.found : "none") << f.path;
    }
}

TEST(Formats, SayWhatTheirFilesHold) {
    const TImageFormat& bmp = *FindFormat("bmp");
    const TImageFormat& png = *FindFormat("png");
    EXPECT_TRUE(bmp.Has(kOnePicture | kSequence));
    EXPECT_FALSE(bmp.Has(kTransparency));
    EXPECT_FALSE(bmp.Has(kAnimation));
    EXPECT_TRUE(png.Has(kOnePicture | kSequence | kTransparency));
    EXPECT_FALSE(png.Has(kAnimation));
    for (const char* animated : {"gif", "webp"}) {
        EXPECT_TRUE(FindFormat(animated)->Has(kAnimation | kTransparency)) << animated;
        EXPECT_FALSE(FindFormat(animated)->Has(kOnePicture)) << animated;
    }
    for (const TImageFormat* format : AllFormats())
        EXPECT_EQ(FindFormat(format->Name()), format);

    // A picture format asked for an animation says so.
    TBitmap24 picture(2, 2);
    const TAnimationFrame frames[] = {{{picture}, 10}};
    try {
        png.WriteAnimation("never.png", frames, 0);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "png files hold no animation");
    }
}

TEST(Formats, WritePictureKeepsCoverageOnlyWhereTheFormatHoldsIt) {
    TBitmap24 picture(2, 1);
    picture.SetPixel(0, 0, RGBColor(1, 2, 3));
    picture.SetPixel(1, 0, RGBColor(4, 5, 6));
    // The first pixel is wholly transparent, yet its colour must still come back from the PNG.
    const std::uint8_t coverage[] = {0, 255};
    fixture::TTempDir dir;
    FindFormat("png")->WritePicture(dir / "p.png", {picture, coverage});
    const fixture::TDecodedPng png = fixture::DecodePng(dir / "p.png");
    EXPECT_TRUE(png.HasAlpha);
    EXPECT_EQ(png.Alpha(0, 0), 0);
    EXPECT_EQ(png.Pixel(0, 0), RGBColor(1, 2, 3));
    EXPECT_EQ(png.Alpha(1, 0), 255);

    FindFormat("bmp")->WritePicture(dir / "p.bmp", {picture, coverage});
    // One row of two pixels takes 8 bytes, either 6 padded to 8 at 24 bits or 4 each at 32, so
    // this checks the size and not the depth.
    EXPECT_EQ(dir.ReadText("p.bmp").size(), 54u + 8u);
}
