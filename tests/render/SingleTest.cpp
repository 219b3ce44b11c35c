/*
 * Checks single pictures by running the render command and comparing its file with what
 * ViewerPicture draws for the same choices. BMP output is compared byte for byte, PNG output pixel
 * by pixel after decoding. Transparency is checked by drawing one view on two backgrounds and
 * seeing which pixels change.
 */
#include "RenderFixture.h"
#include "codec/Bmp.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(Single, BmpIsTheViewersPictureInTheExportLayout) {
    TRenderFixture f;
    f.Game.Write();
    // The arguments on one side and the view they should amount to on the other, written out
    // separately so that a wrong default or conversion shows up.
    struct Case {
        std::vector<std::string> args;
        TViewState view;
        int width, height;
        std::string character;
    };
    // The first row gives no options and so pins the defaults. The second asks for frame 9, past
    // both the body's 5 frames and the mount's 7, and the command has to treat it just as the
    // viewer does.
    const std::vector<Case> cases = {
        {{}, View(0, 1, 1, 0, 0), 338, 256, {}},
        {{"--action", "1", "--direction", "Right", "--scale", "4", "--frame", "9"},
         View(1, 6, 2, 0, 9),
         338,
         256,
         {}},
        {{"--direction", "7", "--scale", "1", "--size", "99x77", "--background", "#FF8000"},
         View(0, 7, 0, RGBColor(255, 128, 0), 0),
         99,
         77,
         {}},
        {{"--character", f / "outfit.plm", "--action", "2", "--direction", "3", "--frame", "4",
          "--background", "65280"},
         View(2, 3, 1, 65280, 4),
         338,
         256,
         f / "outfit.plm"},
        // Actions by name, any letter case, the Latin-1 name in UTF-8; the canvas fitted.
        {{"--action", "ride \"FAST\"", "--scale", "4", "--size", "fit"},
         View(1, 1, 2, 0, 0),
         512,
         512,
         {}},
        {{"--size", "FIT", "--action", "CAF\xC3\x89", "--scale", "1"},
         View(2, 1, 0, 0, 0),
         128,
         128,
         {}},
        {{"--action", "walk", "--size", "fit"}, View(0, 1, 1, 0, 0), 256, 256, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Every case writes to the same view.bmp, so the exit code is checked before the file is
        // read; otherwise an earlier picture could be compared.
        std::vector<std::string> args = {"--game", f.Path(), "-o", f / "view.bmp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TRunResult r = RunRender(args);
        ASSERT_EQ(r.Code, 0) << i << ": " << r.Err;
        EXPECT_EQ(r.Err, "");
        // Comparing the encoded bytes covers the header and row layout as well as the colours.
        EXPECT_EQ(Bytes(f.Game.Dir().ReadText("view.bmp")),
                  EncodeBmp(ViewerPicture(f.Path(), c.view, c.width, c.height, c.character), 24))
            << i;
    }
}

TEST(Single, PngHasTheSamePixelsAndTransparencyExactlyWhereNoLayerDrew) {
    TRenderFixture f;
    f.Game.Write();
    // The background is the colour of a figure pixel, which must stay opaque all the same.
    const TColor figure = ViewerPicture(f.Path(), View(1, 2, 1, 0, 3), 338, 256).Pixel(169, 188);
    // The first picture had background 0, so any other value proves that the sampled pixel was
    // drawn by a layer.
    ASSERT_NE(figure, 0);
    const TBitmap24 expected = ViewerPicture(f.Path(), View(1, 2, 1, figure, 3), 338, 256);
    // The same view on another background: a pixel that is equal in both pictures came from a
    // layer, and one that differs is background.
    const TBitmap24 other = ViewerPicture(f.Path(), View(1, 2, 1, RGBColor(1, 2, 3), 3), 338, 256);
    const std::string background = std::to_string(figure);

    ASSERT_EQ(RunRender({"--game", f.Path(), "-o", f / "v.png", "--action", "1", "--direction", "2",
                         "--frame", "3", "--background", background})
                  .Code,
              0);
    const TDecodedPng plain = DecodePng(f / "v.png");
    EXPECT_FALSE(plain.HasAlpha);
    EXPECT_TRUE(plain.Holds(0, 0, expected));

    ASSERT_EQ(RunRender({"--game", f.Path(), "-o", f / "t.png", "--action", "1", "--direction", "2",
                         "--frame", "3", "--background", background, "--transparent"})
                  .Code,
              0);
    const TDecodedPng clear = DecodePng(f / "t.png");
    ASSERT_TRUE(clear.HasAlpha);
    // Transparency changes only the alpha; the colours below it stay those of the plain picture.
    EXPECT_TRUE(clear.Holds(0, 0, expected));
    int opaqueOfBackground = 0;
    for (int y = 0; y < clear.Height; ++y)
        for (int x = 0; x < clear.Width; ++x) {
            const bool drawn = expected.Pixel(x, y) == other.Pixel(x, y);
            ASSERT_EQ(clear.Alpha(x, y), drawn ? 255 : 0) << x << "," << y;
            // Counts drawn pixels that have exactly the background's colour, which a test by
            // colour alone would wrongly make clear.
            opaqueOfBackground += drawn && expected.Pixel(x, y) == figure;
        }
    // Without at least one such pixel the loop would pass without having tried the hard case.
    EXPECT_GT(opaqueOfBackground, 0);
}
