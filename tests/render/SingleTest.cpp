#include "RenderFixture.h"
#include "codec/Bmp.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(Single, BmpIsTheViewersPictureInTheExportLayout) {
    TRenderFixture f;
    f.Game.Write();
    struct Case {
        std::vector<std::string> args;
        TViewState view;
        int width, height;
        std::string character;
    };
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
        std::vector<std::string> args = {"--game", f.Path(), "-o", f / "view.bmp"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TRunResult r = RunRender(args);
        ASSERT_EQ(r.Code, 0) << i << ": " << r.Err;
        EXPECT_EQ(r.Err, "");
        EXPECT_EQ(Bytes(f.Game.Dir().ReadText("view.bmp")),
                  EncodeBmp(ViewerPicture(f.Path(), c.view, c.width, c.height, c.character), 24))
            << i;
    }
}

TEST(Single, PngHasTheSamePixelsAndCanMakeTheBackgroundTransparent) {
    TRenderFixture f;
    f.Game.Write();
    const TViewState view = View(1, 2, 1, 255, 3);
    const TBitmap24 expected = ViewerPicture(f.Path(), view, 338, 256);

    ASSERT_EQ(RunRender({"--game", f.Path(), "-o", f / "v.png", "--action", "1", "--direction", "2",
                         "--frame", "3", "--background", "255"})
                  .Code,
              0);
    const TDecodedPng plain = DecodePng(f / "v.png");
    EXPECT_FALSE(plain.HasAlpha);
    EXPECT_TRUE(plain.Holds(0, 0, expected));

    ASSERT_EQ(RunRender({"--game", f.Path(), "-o", f / "t.png", "--action", "1", "--direction", "2",
                         "--frame", "3", "--background", "255", "--transparent"})
                  .Code,
              0);
    const TDecodedPng clear = DecodePng(f / "t.png");
    ASSERT_TRUE(clear.HasAlpha);
    EXPECT_TRUE(clear.Holds(0, 0, expected));
    int transparent = 0, opaque = 0;
    for (int y = 0; y < clear.Height; ++y)
        for (int x = 0; x < clear.Width; ++x) {
            const int alpha = clear.Alpha(x, y);
            (alpha == 0 ? transparent : opaque)++;
            EXPECT_EQ(alpha == 0, expected.Pixel(x, y) == 255) << x << "," << y;
            if (HasFailure()) return;
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(transparent, opaque);
}
