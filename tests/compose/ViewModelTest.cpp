/*
 * Checks the step from a view model to a draw: what a fresh model starts on, how a scale choice
 * and a frame rate become fixed values, and how a mount choice reaches the view source. The model
 * is changed in place and read through ViewSourceOf and DrawnView, which feed ComposeCanvas. The
 * source refers to the model's selection, so the model has to outlive it. Tests that draw or
 * choose a mount write their anim entries before the data is opened.
 */
#include "compose/ViewModel.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
constexpr int kRow = kAnchorY - 1; // the block entries' last row

TCatalogue TwoGroups(bool actions) {
    TCatalogue c;
    if (actions) c.Actions = {{"Walk", 0, -1}, {"Ride", 0, 0}};
    c.Groups.resize(2);
    c.Groups[0].Name = "Body";
    c.Groups[0].Animations = {{"Body one", 100, 0}, {"Body two", 200, 0}};
    c.Groups[1].Name = "Hat";
    c.Groups[1].Animations = {{"Hat", 300, 0}};
    return c;
}
} // namespace

TEST(ViewModel, StartsOnTheCatalogueStartSelectionAndTheViewersFirstView) {
    for (const bool actions : {true, false}) {
        const TCatalogue c = TwoGroups(actions);
        const TViewModel m = StartModel(c);
        EXPECT_EQ(m.Selection, StartSelection(c)) << actions;
        // Without actions there is nothing to point at, so the action is -1 and not 0, which would
        // be out of range on an empty list.
        EXPECT_EQ(m.View.Action, actions ? 0 : -1);
        EXPECT_EQ(m.View.Direction, 1);
        EXPECT_EQ(m.View.Scale, 1);
        EXPECT_EQ(m.View.Background, 0);
        EXPECT_EQ(m.View.Frame, 0);
        EXPECT_EQ(m.PaceMs, 150);
        EXPECT_FALSE(m.MountBody || m.Mount || m.ZoomSide || m.Checker || m.AnyFactor);
    }
}

// Scales 0 to 2 stand for x1, x2 and x4 and ignore the side; 3 fits the 128-pixel canvas into it.
// A side of 511 gives x2, as 4 * 128 = 512 is one too many, and a side of 100, too small even for
// x1, still gives x1.
TEST(ViewModel, AFixedScaleIsTheListsOwnOrTheLargestWithinTheFit) {
    const struct {
        const char* name;
        int scale;
        int shownSide;
        int fixed;
    } cases[] = {
        {"x1", 0, 1000, 0},       {"x2", 1, 10, 1},
        {"x4", 2, 0, 2},          {"fit below x1", 3, 100, 0},
        {"fit of x1", 3, 128, 0}, {"fit under x2", 3, 255, 0},
        {"fit of x2", 3, 256, 1}, {"fit under x4", 3, 511, 1},
        {"fit of x4", 3, 512, 2}, {"fit past x4", 3, 2000, 2},
    };
    for (const auto& c : cases) {
        TViewModel m;
        m.View.Scale = c.scale;
        // Values that must come through DrawnView unchanged while the scale is resolved.
        m.View.Action = 5;
        m.View.Frame = 7;
        EXPECT_EQ(FixedScale(m, c.shownSide), c.fixed) << c.name;
        const TViewState drawn = DrawnView(m, c.shownSide);
        EXPECT_EQ(drawn.Scale, c.fixed) << c.name;
        EXPECT_EQ(drawn.Action, 5) << c.name;
        EXPECT_EQ(drawn.Frame, 7) << c.name;
    }
}

// The pace is 1000 / fps rounded to whole milliseconds and kept within 16 to 1000: 6.7 gives 149,
// 60 gives 17, and 1000 would give 1 but is raised to 16. Zero and negative rates take the slowest
// pace.
TEST(ViewModel, APaceStaysWithinWhatATimerDelivers) {
    const struct {
        double fps;
        int pace;
    } cases[] = {{0, 1000}, {-3, 1000}, {0.5, 1000}, {1, 1000}, {6.7, 149},
                 {20, 50},  {60, 17},   {62.5, 16},  {1000, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(TViewModel::PaceOf(c.fps), c.pace) << c.fps;
}

// The source is the model's: what the model selects and rides is what is drawn, with no copy
// of the selection that an edit could leave behind.
TEST(ViewModel, TheViewSourceDrawsWhatTheModelHolds) {
    TViewFixture f;
    f.Catalogue = TwoGroups(true);
    f.SetBlock(100, 41, 0);
    f.SetBlock(200, 43, 0);
    f.SetBlock(300, 45, 6, 2);
    // The mount reaches from 10 left of the anchor to 9 right of it, so the pixel 5 to the left
    // shows the mount and nothing else.
    f.SetBlock(kMountBlock, 60, -10, 20);
    f.Game.Write();
    f.Data = std::make_unique<TUOData>(f.Game.Path());

    TViewModel m = StartModel(f.Catalogue);
    // A fresh model faces direction 1, but only entries of step 0 are set here.
    m.View.Direction = 0;
    const TTrials none;
    const TViewSource source = ViewSourceOf(*f.Data, f.Catalogue, m, none);
    EXPECT_EQ(&source.Selection, &m.Selection);
    EXPECT_EQ(source.Hues, f.Data->Hues.get());
    EXPECT_EQ(source.Files, f.Data->AnimationFiles.get());
    EXPECT_EQ(source.Trials, nullptr) << "no frames tried: none";
    const TTrials tried{{1, {}}};
    EXPECT_EQ(ViewSourceOf(*f.Data, f.Catalogue, m, tried).Trials, &tried);

    TBitmap24 canvas;
    TMemoryStream entry;
    // The source is built once and each draw reads the model anew, so the edits below show without
    // building it again.
    const auto draw = [&] { ComposeCanvas(canvas, entry, source, DrawnView(m)); };
    draw();
    EXPECT_EQ(canvas.Pixel(kAnchorX, kRow), PaletteColor(41));
    EXPECT_EQ(canvas.Pixel(kAnchorX + 6, kRow), 0) << "the hat is on none";
    m.Selection[0].ItemIndex = 1;
    m.Selection[1].ItemIndex = 0;
    draw();
    EXPECT_EQ(canvas.Pixel(kAnchorX, kRow), PaletteColor(43)) << "body two";
    EXPECT_EQ(canvas.Pixel(kAnchorX + 6, kRow), PaletteColor(45)) << "the hat";
    EXPECT_EQ(canvas.Pixel(kAnchorX - 5, kRow), 0) << "no mount while walking";
    m.View.Action = 1;
    draw();
    EXPECT_EQ(canvas.Pixel(kAnchorX - 5, kRow), PaletteColor(60)) << "the horse when riding";
}

TEST(ViewModel, AMountIsChosenOnlyWhereTheDataSetHasIt) {
    TViewFixture f;
    f.SetBlock(kMountBlock, 60, -10, 20);
    f.Game.Write();
    f.Data = std::make_unique<TUOData>(f.Game.Path());
    const struct {
        const char* name;
        std::optional<std::int32_t> body;
        bool found;
        bool located;
    } cases[] = {
        {"the catalogue's horse", std::nullopt, true, false},
        {"the horse by its body", kHorseBody, true, true},
        {"a body without mount data", 31, false, false},
    };
    for (const auto& c : cases) {
        TViewModel m;
        m.Mount = TMountBlock{}; // what an earlier choice found goes
        // No body stands for the catalogue's horse: it counts as found, but nothing is located, so
        // Mount ends up empty.
        EXPECT_EQ(ChooseMount(m, *f.Data, c.body), c.found) << c.name;
        EXPECT_EQ(m.MountBody, c.body) << c.name << ": the choice is kept";
        EXPECT_EQ(m.Mount.has_value(), c.located) << c.name;
        EXPECT_EQ(ViewSourceOf(*f.Data, f.Catalogue, m, {}).Mount, m.Mount) << c.name;
    }
}

TEST(ViewModel, AMountKeepsItsGraphicAndRiderDropAndABodyTakesItsFirstGraphicsDrop) {
    TViewFixture f;
    // Both bodies use blocks of 110 entries per body number: 122 * 110 = 13420 and 30 * 110 =
    // 3300.
    f.SetBlock(13420, 60, -10, 20); // body 122's walk, facing 0: the client's 0x3EB4, drop -9
    f.SetBlock(3300, 61, -10, 20);  // body 30's: in no line of the table
    f.Game.Write();
    f.Data = std::make_unique<TUOData>(f.Game.Path());
    const struct {
        const char* name;
        std::optional<std::int32_t> body;
        std::optional<TRideable> mount;
        std::optional<std::uint16_t> graphic;
        int drop;
    } cases[] = {
        {"a body of the table", 122, std::nullopt, std::nullopt, -9},
        {"a body no line rides", 30, std::nullopt, std::nullopt, 0},
        {"a line of the table", std::nullopt, TRideable{122, "", 0x3EB4, -9}, 0x3EB4, -9},
        {"a tiledata mount", std::nullopt, TRideable{30, "", std::nullopt, 0}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        TViewModel m;
        // A line of the table brings its own graphic and drop; a bare body gets only the drop
        // looked up, so its graphic stays empty.
        ASSERT_TRUE(c.mount ? ChooseMount(m, *f.Data, *c.mount) : ChooseMount(m, *f.Data, c.body))
            << c.name;
        ASSERT_TRUE(m.Mount) << c.name;
        EXPECT_EQ(m.MountBody, c.mount ? c.mount->Body : *c.body) << c.name;
        EXPECT_EQ(m.Mount->Graphic, c.graphic) << c.name;
        EXPECT_EQ(m.Mount->RiderDrop, c.drop) << c.name;
    }
    TViewModel m;
    EXPECT_FALSE(ChooseMount(m, *f.Data, TRideable{31, "", 0x3EA2, 0})) << "no data";
    EXPECT_EQ(m.MountBody, 31) << "the choice is kept";
    EXPECT_FALSE(m.Mount);
}
