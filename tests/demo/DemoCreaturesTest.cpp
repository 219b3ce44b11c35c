#include "DemoFolder.h"
#include "catalogue/Catalogue.h"
#include "core/data/AnimFrame.h"
#include "core/data/BodyLayout.h"
#include "core/data/UOData.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora {
namespace {

// The demo's slime and llama, found by the catalogues the demo writes beside pelmora.dat: each
// offered in the catalogue of its layout; every action they have draws inside the view,
// standing on the anchor row (what reaches towards the viewer a little lower); the llama walks,
// runs and stands (the actions a mount shows) and a mount item of tiledata names it.
TEST(DemoCreatures, TheSlimeAndTheLlamaAreOfferedAndDrawInsideTheView) {
    fixture::TTempDir dir;
    WriteDemoFolder(dir.Path(), TDemoLayout::Mul);
    const TUOData data(dir.Path());
    struct TRow {
        const char* File;
        const char* Name;
        TBodyLayout Layout;
        std::int32_t Body;
        int Actions; // with frames
    };
    const TRow rows[] = {{"monsters.dat", "Body 51", TBodyLayout::High, 51, 5},
                         {"animals.dat", "Body 220 (llama)", TBodyLayout::Low, 220, 4}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.File);
        TCatalogue catalogue;
        ParseCatalogue(ReadLines(dir / row.File), catalogue);
        ASSERT_EQ(catalogue.Groups.size(), 1u);
        const auto& offered = catalogue.Groups[0].Animations;
        const auto found = std::find_if(offered.begin(), offered.end(),
                                        [&](const TAnimation& a) { return a.Extra == row.Body; });
        ASSERT_NE(found, offered.end());
        EXPECT_EQ(found->Name, row.Name);
        EXPECT_EQ(found->BaseIndex, LayoutBlock(row.Layout, row.Body));
        EXPECT_EQ(catalogue.Actions.size(), static_cast<std::size_t>(LayoutActions(row.Layout)));

        constexpr int kMargin = 32, kSize = 128 + 2 * kMargin;
        constexpr TColor kBackground = RGBColor(1, 2, 3);
        TBitmap24 canvas(kSize, kSize);
        int actions = 0;
        for (const TAnimationAction& action : catalogue.Actions) {
            int withFrames = 0;
            for (int step = 0; step < 5; ++step) {
                SCOPED_TRACE(action.Name + " step " + std::to_string(step));
                TMemoryStream entry;
                data.ReadEntry(entry, *data.Anims, found->BaseIndex + action.Offset + step);
                std::int32_t frames = 0;
                if (!ReadFrameCount(entry, frames) || frames <= 0) continue;
                ++withFrames;
                for (int f = 0; f < frames; ++f) {
                    canvas.Fill(kBackground);
                    DrawAnimFrame(entry, canvas, 64 + kMargin, 96 + kMargin, false, 0, f);
                    int outside = 0, lowest = -1, drawn = 0;
                    for (int y = 0; y < kSize; ++y)
                        for (int x = 0; x < kSize; ++x) {
                            if (canvas.Pixel(x, y) == kBackground) continue;
                            const int vx = x - kMargin, vy = y - kMargin;
                            ++drawn;
                            if (vx < 1 || vy < 0 || vx >= 128 || vy >= 128) ++outside;
                            lowest = std::max(lowest, vy);
                        }
                    EXPECT_EQ(outside, 0) << "frame " << f;
                    EXPECT_GT(drawn, 0) << "frame " << f;
                    EXPECT_GE(lowest, 90) << "frame " << f; // the gallop leaves the ground
                    EXPECT_LE(lowest, 112)
                        << "frame " << f; // a puddle or a stride towards the viewer lies lower
                }
            }
            EXPECT_TRUE(withFrames == 0 || withFrames == 5) << action.Name;
            actions += withFrames == 5;
            if (row.Layout == TBodyLayout::Low && action.Offset <= 10)
                EXPECT_EQ(withFrames, 5) << "a mount's " << action.Name;
        }
        EXPECT_EQ(actions, row.Actions);
    }
}

} // namespace
} // namespace pelmora
