/*
 * Checks the pixels and the coverage that composing a view yields, then the enlarged picture of
 * RenderView. Blocks of known width and palette colour stand at chosen offsets from the anchor, so
 * one pixel on the row above it tells which layer lies on top. Compose() writes the folder on its
 * first call and reuses it, so entries are set before that, while view, catalogue and selection
 * may change between calls. It also fills a selection that is still empty.
 */
#include "ViewFixture.h"
#include "core/base/Error.h"
#include "fixture/ErrorText.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
constexpr int kRow = kAnchorY - 1; // the block entries' last row

// The folder is written before anything is drawn, so a fixture that failed once can be tried again
// with another catalogue or view.
std::string FailureOf(TViewFixture& f) {
    return ErrorText([&] { f.Compose(); }, "drawn");
}
} // namespace

TEST(ComposeCanvas, EachDirectionDrawsItsStepMirroredForTheLastThree) {
    // Directions above 4 reuse step 8 - direction, mirrored about the anchor column. Direction 6
    // thus reads entry 100 + 5 + 2 = 107, palette index 42, and shows it 10 pixels left of the
    // anchor.
    const struct {
        int direction;
        int step;
        bool mirror;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 3, false},
                 {4, 4, false}, {5, 3, true},  {6, 2, true},  {7, 1, true}};
    TViewFixture f;
    f.Catalogue.Actions = {{"Walk", 5, -1}};
    f.AddGroup("Body", {{"Body one", 100, 0}});
    for (int step = 0; step < 5; ++step)
        f.SetBlock(105 + step, 40 + step, 10);
    for (const auto& c : cases) {
        f.View.Direction = c.direction;
        const TBitmap24 canvas = f.Compose();
        const int drawn = c.mirror ? kAnchorX - 10 : kAnchorX + 10;
        const int empty = c.mirror ? kAnchorX + 10 : kAnchorX - 10;
        EXPECT_EQ(canvas.Pixel(drawn, kRow), PaletteColor(40 + c.step)) << c.direction;
        EXPECT_EQ(canvas.Pixel(empty, kRow), 0) << c.direction;
    }
}

TEST(ComposeCanvas, TheMountLiesUnderGroupZeroAndComesWithItsTurn) {
    TViewFixture f;
    // The last number is added to the mount's block to find its entry; -1 means no mount.
    f.Catalogue.Actions = {{"Ride", 0, 0}, {"Stand", 0, -1}, {"Ride 2", 0, 2}};
    f.AddGroup("Body", {{"Body", 100, 0}});
    f.AddGroup("Hat", {{"Hat", 200, 0}});
    f.View.Direction = 0;
    f.SetBlock(kMountBlock, 60, -10, 20);     // wide, under everything
    f.SetBlock(kMountBlock + 2, 62, -10, 20); // MountOffset 2
    f.SetBlock(100, 41, 0);
    f.SetBlock(200, 42, 2, 2);
    f.Selection = StartSelection(f.Catalogue);
    // The hat starts on none and has to be put on.
    f.Selection[1].ItemIndex = 0;
    f.Catalogue.Groups[1].Color = 0x0000FF; // a tint, which the mount never takes

    TBitmap24 canvas = f.Compose();
    EXPECT_EQ(canvas.Pixel(kAnchorX - 5, kRow), PaletteColor(60)) << "mount";
    EXPECT_EQ(canvas.Pixel(kAnchorX, kRow), PaletteColor(41)) << "body over the mount";
    EXPECT_EQ(canvas.Pixel(kAnchorX + 2, kRow), PaletteColor(42))
        << "hat over the body, untinted grey-free";

    f.View.Action = 1;
    EXPECT_EQ(f.Compose().Pixel(kAnchorX - 5, kRow), 0) << "MountOffset -1 has no mount";
    f.View.Action = 2;
    EXPECT_EQ(f.Compose().Pixel(kAnchorX - 5, kRow), PaletteColor(62));

    // Group 0 showing nothing still carries the mount.
    f.View.Action = 0;
    f.Catalogue.Groups[0].Animations.clear();
    // The old selection still names an item of the emptied group, so it is built anew. The mount
    // now shows at the anchor too, as no body covers it.
    f.Selection = StartSelection(f.Catalogue);
    canvas = f.Compose();
    EXPECT_EQ(canvas.Pixel(kAnchorX - 5, kRow), PaletteColor(60));
    EXPECT_EQ(canvas.Pixel(kAnchorX, kRow), PaletteColor(60));

    // Without groups there is no turn for the mount.
    f.Catalogue.Groups.clear();
    f.Selection.clear();
    EXPECT_EQ(f.Compose().Pixel(kAnchorX - 5, kRow), 0);
}

TEST(ComposeCanvas, NoneEntriesAndAnAnimationNamedNoneDrawNothing) {
    TViewFixture f;
    f.Catalogue.Actions = {{"Walk", 0, -1}};
    f.View.Direction = 0;
    // Block 100 exists and would draw; it is the name none that keeps it off the canvas.
    f.AddGroup("Body", {{"none", 100, 0}, {"Body", 110, 0}});
    f.AddGroup("Hat", {{"Hat", 200, 0}});
    f.SetBlock(100, 41, 0);
    f.SetBlock(110, 43, 0);
    f.SetBlock(200, 42, 0);
    f.View.Background = RGBColor(1, 2, 3);
    EXPECT_EQ(f.Compose().Pixel(kAnchorX, kRow), RGBColor(1, 2, 3)) << "entry 'none' of group 0";
    // The selection has elements to change only because the first Compose() has filled it.
    f.Selection[0].ItemIndex = 1;
    EXPECT_EQ(f.Compose().Pixel(kAnchorX, kRow), PaletteColor(43));
    // An index one past the last animation draws nothing, and neither does the -1 below.
    f.Selection[1].ItemIndex = 1; // Hat's own "none"
    EXPECT_EQ(f.Compose().Pixel(kAnchorX, kRow), PaletteColor(43));
    f.Selection[1].ItemIndex = 0;
    EXPECT_EQ(f.Compose().Pixel(kAnchorX, kRow), PaletteColor(42));
    f.Selection[1].ItemIndex = -1;
    EXPECT_EQ(f.Compose().Pixel(kAnchorX, kRow), PaletteColor(43));
}

TEST(ComposeCanvas, EachLayerTakesTheCounterModuloItsOwnFrameCount) {
    TViewFixture f;
    f.Catalogue.Actions = {{"Walk", 0, -1}};
    f.View.Direction = 0;
    f.AddGroup("Ten", {{"Ten", 100, 0}});
    f.AddGroup("Five", {{"Five", 200, 0}});
    f.SetBlock(100, 40, 0, 4, 10);
    f.SetBlock(200, 40, 10, 4, 5);
    f.Selection = StartSelection(f.Catalogue);
    f.Selection[1].ItemIndex = 0;
    // Each frame draws the next palette index: 7 modulo 10 gives 40 + 7 = 47 and 7 modulo 5 gives
    // 40 + 2 = 42.
    f.View.Frame = 7;
    const TBitmap24 canvas = f.Compose();
    EXPECT_EQ(canvas.Pixel(kAnchorX, kRow), PaletteColor(47));
    EXPECT_EQ(canvas.Pixel(kAnchorX + 10, kRow), PaletteColor(42));
}

TEST(ComposeCanvas, AbsentOrUnreadableEntriesAreSkippedAndLaterLayersStillDraw) {
    TViewFixture f;
    f.Catalogue.Actions = {{"Walk", 0, -1}};
    f.View.Direction = 0;
    // No group uses this block. A missing entry wrongly resolved to it would colour the anchor,
    // which has to stay empty.
    f.SetBlock(100, 41, 0);
    f.Game.Anims.SetRaw(101, 0, -1);
    f.Game.Anims.SetRaw(102, 0, 1 << 30); // longer than the data file
    f.Game.Anims.SetRaw(103, 0, 100);     // too short to hold a frame count
    f.SetBlock(104, 44, 8);
    const std::int32_t bases[] = {101, 102, 103, 5000, -7};
    for (std::int32_t base : bases)
        f.AddGroup("Missing", {{"Missing", base, 0}});
    f.AddGroup("Last", {{"Last", 104, 0}});
    f.Selection = StartSelection(f.Catalogue);
    // Every group is switched on, or those left on none would pass without their entries being
    // looked at.
    for (auto& choice : f.Selection)
        choice.ItemIndex = 0;
    const TBitmap24 canvas = f.Compose();
    EXPECT_EQ(canvas.Pixel(kAnchorX + 8, kRow), PaletteColor(44));
    EXPECT_EQ(canvas.Pixel(kAnchorX, kRow), 0);
}

TEST(ComposeCanvas, FailsWithoutAnActionAndOnAnEntryOfNoFrames) {
    TViewFixture f;
    // The action list is still empty here; further down it holds one action, and index 1 is just
    // past its end.
    f.View.Action = -1;
    EXPECT_EQ(FailureOf(f), "List index out of bounds (-1)");
    f.Catalogue.Actions = {{"Walk", 0, -1}};
    f.View.Action = 1;
    EXPECT_EQ(FailureOf(f), "List index out of bounds (1)");

    // A second fixture is needed because the first has already written its folder, and a new block
    // would not reach it.
    TViewFixture g;
    g.Catalogue.Actions = {{"Walk", 0, -1}};
    g.View.Direction = 0;
    g.AddGroup("Body", {{"Body", 100, 0}});
    // A block of zero frames is readable, so it is not skipped like a missing one, and the counter
    // modulo 0 is reported as an error.
    g.SetBlock(100, 41, 0, 4, 0);
    EXPECT_EQ(FailureOf(g), "Division by zero");
}

TEST(ComposeCanvas, TintsEachGroupWithItsOwnColour) {
    TViewFixture f;
    f.Catalogue.Actions = {{"Walk", 0, -1}};
    f.View.Direction = 0;
    // AddGroup returns a reference into a vector, good only until another group is added, so the
    // colour is set at once.
    f.AddGroup("Body", {{"Body", 100, 0}}).Color = RGBColor(128, 255, 0);
    f.SetBlock(100, 31, 0); // palette index 31: white
    // The expected channels fit 128 * 255 / 256 and 255 * 255 / 256, rounded down.
    EXPECT_EQ(f.Compose().Pixel(kAnchorX, kRow), RGBColor(127, 254, 0));
}

// A pixel is drawn exactly when it shows the same under two backgrounds; the coverage must say
// so whatever the colours, also for runs cut at either edge and in mirrored directions, and
// when the background is itself one of the figure's colours; and a canvas and coverage composed
// into again, as a series does, keep nothing of the direction before.
TEST(ComposeCanvas, CoverageMarksExactlyThePixelsTheLayersDrew) {
    TViewFixture f;
    f.Catalogue.Actions = {{"Ride", 0, 0}};
    f.AddGroup("Body", {{"Body", 100, 0}});
    f.AddGroup("Hat", {{"Hat", 200, 0}});
    for (int step = 0; step < 5; ++step) {
        f.SetBlock(kMountBlock + step, 60, -70, 20); // cut at the left, or beyond the right
        f.SetBlock(100 + step, 41, 3, 9);
        f.SetBlock(200 + step, 42, 60, 8); // cut at the right, or the left when mirrored
    }
    f.Selection = StartSelection(f.Catalogue);
    f.Selection[1].ItemIndex = 0;
    TBitmap24 kept;
    TCoverage coverage;
    for (int direction : {0, 2, 5, 7}) {
        f.View.Direction = direction;
        const auto compose = [&](TColor background, TBitmap24& canvas, TCoverage* covered) {
            f.View.Background = background;
            if (!f.Data) f.Compose();
            TMemoryStream entry;
            ComposeCanvas(canvas, covered, entry,
                          TViewSource{*f.Data->AnimEntries, f.Catalogue, f.Selection}, f.View);
        };
        // With the body's own colour as background the body cannot be told apart in this canvas,
        // so its coverage has to be recorded while drawing.
        compose(PaletteColor(41), kept, &coverage);
        const TBitmap24& a = kept;
        TBitmap24 b;
        compose(RGBColor(1, 2, 3), b, nullptr);
        ASSERT_EQ(coverage.Width(), kCanvasSize);
        ASSERT_EQ(coverage.Height(), kCanvasSize);
        int drawn = 0;
        for (int y = 0; y < kCanvasSize; ++y)
            for (int x = 0; x < kCanvasSize; ++x) {
                ASSERT_EQ(coverage.Drawn(x, y), a.Pixel(x, y) == b.Pixel(x, y))
                    << direction << " at " << x << "," << y;
                drawn += coverage.Drawn(x, y);
            }
        // The body alone covers 4 * 9 pixels; more than that means a run cut at an edge was
        // counted too.
        EXPECT_GT(drawn, 4 * 9) << direction;
    }
}

TEST(RenderView, CoverageIsEnlargedAndCentredWithThePicture) {
    TViewFixture f;
    f.Catalogue.Actions = {{"Walk", 0, -1}};
    f.AddGroup("Body", {{"Body", 100, 0}});
    f.View.Direction = 0;
    f.SetBlock(100, 41, -3, 5);
    f.Compose();
    const TViewSource source{*f.Data->AnimEntries, f.Catalogue, f.Selection};
    for (int scale : {0, 1, 2}) {
        f.View.Scale = scale;
        for (auto [w, h] : {std::pair{338, 256}, {100, 90}, {600, 700}}) {
            TBitmap24 picture(w, h), other(w, h);
            TCoverage coverage;
            RenderView(picture, &coverage, source, f.View);
            TViewState view = f.View;
            // The margin around the canvas has to take the new background as well: equal pixels
            // there would count as drawn.
            view.Background = RGBColor(9, 9, 9);
            RenderView(other, source, view);
            ASSERT_EQ(coverage.Width(), w);
            ASSERT_EQ(coverage.Height(), h);
            int drawn = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    ASSERT_EQ(coverage.Drawn(x, y), picture.Pixel(x, y) == other.Pixel(x, y))
                        << scale << " " << w << "x" << h << " at " << x << "," << y;
                    drawn += coverage.Drawn(x, y);
                }
            // The 5 x 4 block grows by the factor both ways: 20, 80 and 320 pixels at x1, x2 and
            // x4.
            const int factor = ScaleFactor(scale);
            // 100 x 90 cuts the enlarged figure off below x1.
            if (w != 100 || scale == 0)
                EXPECT_EQ(drawn, 5 * 4 * factor * factor) << scale << " " << w << "x" << h;
        }
    }
}
