/*
 * Checks how a session changes its view, outfit and zoom, and what it tells its observer. The
 * fixture writes a small game folder, starts a session on it and attaches a listener that records
 * the notifications. A test brings the session to a state, clears the record, runs the operation
 * and compares both the state left and the exact calls made. A table covers the single operations;
 * the tests after it cover failing picks, the exported series, colours, the shown side and
 * character files.
 */
#include "session/Session.h"
#include "codec/Bmp.h"
#include "compose/ViewFixture.h"
#include "compose/Zoom.h"
#include "fixture/ErrorText.h"
#include "fixture/TempDir.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// Every change a session tells, in order.
struct TListener final : TSessionObserver {
    // One element for each call, its flags joined by OR: two flags in one element mean a single
    // call carrying both, and an empty list means no call at all.
    std::vector<unsigned> Told;
    void SessionChanged(unsigned changes) override { Told.push_back(changes); }
};

// A session over a folder whose one body walks five frames in every direction, with a second
// animation in its group to pick.
struct TSessionFixture {
    // Declared before the session and so destroyed after it, which keeps the game fixture alive as
    // long as the session whose data was opened on its path.
    TViewFixture View;
    TSession Session;
    TListener Listener;

    TSessionFixture() {
        View.Catalogue.Actions = {{"Walk", 0, -1}};
        // The animations are items 0 and 1 of group 0. The two colours become entries 1 and 2 of
        // the tint list, where entry 0 is no colour.
        View.AddGroup("Body", {{"Body", 100, 0}, {"Other", 200, 0}}).Colors = {"255", "0x00FF00"};
        // Each animation gets five blocks in a row, 100 to 104 and 200 to 204. Their numbers
        // differ from block to block, so that taking the wrong one can show in a picture.
        for (int step = 0; step < 5; ++step) {
            View.SetBlock(100 + step, 40 + step, 3 - step, 6, 5);
            View.SetBlock(200 + step, 50 + step, 0, 4, 2);
        }
        // The files must be on disk before TUOData opens the folder, and the data and catalogue
        // must be set before Start. Watch comes last, so the listener hears nothing of the start.
        View.Game.Write();
        Session.Data = std::make_unique<TUOData>(View.Game.Path());
        Session.Catalogue = View.Catalogue;
        Session.Start();
        Session.Watch(&Listener);
    }
};
} // namespace

// Each operation from a stopped view on frame 0 (or the state a row sets up): what it leaves
// and what it tells.
TEST(Session, EachOperationChangesWhatItSaysAndTellsIt) {
    // The expected frame is a counter, not an index into the action: a step forward from 4 gives 5
    // although the action has five frames, while a step back from 0 gives 4. A tick at INT32_MAX
    // gives 0 instead of overflowing.
    const struct {
        const char* Name;
        std::function<void(TSession&)> Before; // not told
        std::function<void(TSession&)> Operation;
        std::int32_t Frame;
        bool Playing;
        int Pace;
        bool Modified;
        std::vector<unsigned> Told;
    } cases[] = {
        {"a tick moves on",
         {},
         [](TSession& s) { s.Tick(); },
         1,
         false,
         150,
         false,
         {kFrameChanged}},
        {"a tick at the counter's end starts over",
         [](TSession& s) { s.JumpTo(INT32_MAX); },
         [](TSession& s) { s.Tick(); },
         0,
         false,
         150,
         false,
         {kFrameChanged}},
        {"a step back from frame 0 is the action's last",
         {},
         [](TSession& s) { s.Step(-1); },
         4,
         false,
         150,
         false,
         {kFrameChanged}},
        {"a step forward runs on past the last",
         [](TSession& s) { s.JumpTo(4); },
         [](TSession& s) { s.Step(1); },
         5,
         false,
         150,
         false,
         {kFrameChanged}},
        {"a step while playing does nothing",
         [](TSession& s) {
             // A jump is allowed during play and does not stop it, so the row begins on frame 3
             // still playing and can show that the step changes neither.
             s.Animate(true);
             s.JumpTo(3);
         },
         [](TSession& s) { EXPECT_FALSE(s.Step(1)); },
         3,
         true,
         150,
         false,
         {}},
        {"a jump below 0 is frame 0",
         [](TSession& s) { s.JumpTo(2); },
         [](TSession& s) { s.JumpTo(-5); },
         0,
         false,
         150,
         false,
         {kFrameChanged}},
        {"animating plays from the frame shown",
         [](TSession& s) { s.JumpTo(3); },
         [](TSession& s) { s.Animate(true); },
         3,
         true,
         150,
         false,
         {kPlayingChanged}},
        {"not animating stops on frame 0",
         [](TSession& s) {
             // Frame 3 gives the stop a frame to change. Both changes must arrive in one call with
             // two flags, not in two calls.
             s.Animate(true);
             s.JumpTo(3);
         },
         [](TSession& s) { s.Animate(false); },
         0,
         false,
         150,
         false,
         {kPlayingChanged | kFrameChanged}},
        {"a pause keeps its frame",
         [](TSession& s) {
             // The same start as the row that stops animating, to show the difference:
             // Animate(false) goes back to frame 0, PlayPause stays on 3.
             s.Animate(true);
             s.JumpTo(3);
         },
         [](TSession& s) { s.PlayPause(); },
         3,
         false,
         150,
         false,
         {kPlayingChanged}},
        {"play starts from the frame shown",
         [](TSession& s) { s.JumpTo(2); },
         [](TSession& s) { s.PlayPause(); },
         2,
         true,
         150,
         false,
         {kPlayingChanged}},
        {"a new pace", {}, [](TSession& s) { s.SetPace(80); }, 0, false, 80, false, {kPaceChanged}},
        {"the same pace tells nothing",
         {},
         [](TSession& s) { s.SetPace(150); },
         0,
         false,
         150,
         false,
         {}},
        {"a pick marks the outfit unsaved",
         {},
         [](TSession& s) { s.Pick(0, 1); },
         0,
         false,
         150,
         true,
         {kSelectionChanged | kModifiedChanged}},
        {"a second pick tells only the selection",
         [](TSession& s) { s.Pick(0, 1); },
         [](TSession& s) { s.Pick(0, 0); },
         0,
         false,
         150,
         true,
         {kSelectionChanged}},
        {"saved",
         [](TSession& s) { s.Pick(0, 1); },
         [](TSession& s) { s.SetModified(false); },
         0,
         false,
         150,
         false,
         {kModifiedChanged}},
        {"a direction",
         {},
         [](TSession& s) { s.SetDirection(3); },
         0,
         false,
         150,
         false,
         {kViewChanged}},
        {"a tint from the list",
         {},
         [](TSession& s) { s.Tint(0, 2); },
         0,
         false,
         150,
         true,
         {kSelectionChanged | kModifiedChanged}},
        {"a hue previewed marks nothing",
         {},
         [](TSession& s) { s.PreviewColor(0, TLayerColor::Hued(3)); },
         0,
         false,
         150,
         false,
         {kSelectionChanged}},
        {"a hue chosen",
         {},
         [](TSession& s) { s.Hue(0, 3); },
         0,
         false,
         150,
         true,
         {kSelectionChanged | kModifiedChanged}},
        {"no hue where there is none does nothing",
         {},
         [](TSession& s) { EXPECT_FALSE(s.ClearHue(0)); },
         0,
         false,
         150,
         false,
         {}},
        {"a zoom in",
         {},
         [](TSession& s) { EXPECT_TRUE(s.ZoomBy(1, 256)); },
         0,
         false,
         150,
         false,
         {kZoomChanged}},
        {"a zoom out at x1 does nothing",
         {},
         [](TSession& s) { EXPECT_FALSE(s.ZoomBy(-1, 128)); },
         0,
         false,
         150,
         false,
         {}},
        {"back to the chosen scale",
         [](TSession& s) { s.ZoomBy(2, 256); },
         [](TSession& s) { EXPECT_TRUE(s.ZoomToChosen()); },
         0,
         false,
         150,
         false,
         {kZoomChanged}},
    };
    for (const auto& c : cases) {
        // A new fixture for each row, so no row depends on what an earlier one left.
        TSessionFixture f;
        // Rows without a set-up hold an empty function, and calling one would throw.
        if (c.Before) c.Before(f.Session);
        // Drops what the set-up told, leaving the calls of the operation alone.
        f.Listener.Told.clear();
        c.Operation(f.Session);
        EXPECT_EQ(f.Session.Model().View.Frame, c.Frame) << c.Name;
        EXPECT_EQ(f.Session.Playing(), c.Playing) << c.Name;
        EXPECT_EQ(f.Session.Model().PaceMs, c.Pace) << c.Name;
        // Modified does not compare the outfit with the saved one: the row that picks item 1 and
        // then item 0 is back where it began and still counts as unsaved.
        EXPECT_EQ(f.Session.Modified(), c.Modified) << c.Name;
        EXPECT_EQ(f.Listener.Told, c.Told) << c.Name;
    }
}

// A pick out of the selection's range fails and leaves everything as it was, untold.
TEST(Session, APickOfAGroupNotThereChangesNothing) {
    TSessionFixture f;
    // The fixture has one group, so 1 is the first index out of range.
    EXPECT_THROW(f.Session.Pick(1, 0), std::out_of_range);
    EXPECT_FALSE(f.Session.Modified());
    EXPECT_TRUE(f.Listener.Told.empty());
}

// The series is the view as shown: the first animation's entry's frames (five here), each the
// canvas enlarged to the side asked for and centred, at the depth asked for; then frame 0.
TEST(Session, TheSeriesIsTheViewAsShownAndEndsOnFrameZero) {
    TSessionFixture f;
    // Direction 3 shows that the export follows the view, and starting from frame 2 makes the
    // return to frame 0 a real change.
    f.Session.SetDirection(3);
    f.Session.JumpTo(2);
    const TTempDir out;
    f.Listener.Told.clear();
    // The side of 384 is larger than the picture's 338 by 256, so the centred canvas loses its
    // edges on both axes.
    const TExportResult result = f.Session.ExportSeries(out / "walk.bmp", 338, 256, 384, 16);
    ASSERT_EQ(result.Files.size(), 5u);
    EXPECT_EQ(result.Files[4].Name, out / "walk-4.bmp");
    EXPECT_EQ(f.Session.Model().View.Frame, 0);
    // A single call for the whole series: the frames passed through on the way are not told.
    EXPECT_EQ(f.Listener.Told, std::vector<unsigned>{kFrameChanged});
    // The expected picture is built from a copy of the view, without the export. The frame has to
    // be set to 4 by hand, as the session is already back on 0.
    TViewState view = f.Session.Model().View;
    view.Frame = 4;
    TBitmap24 canvas, picture(338, 256);
    TMemoryStream entry;
    ComposeCanvas(canvas, entry, f.Session.Source(), view);
    EnlargeNearest(canvas, 384, view.Background, picture);
    const auto bytes = EncodeBmp(picture, 16);
    EXPECT_EQ(out.ReadText("walk-4.bmp"), std::string(bytes.begin(), bytes.end()));

    // A file in the way is refused before anything is drawn, and the view stays.
    f.Session.JumpTo(3);
    // A folder takes the name of a file in the middle of the series. Checking names one at a time
    // while writing would leave the earlier files behind.
    out.MakeDir("x-2.bmp");
    EXPECT_EQ(ErrorText([&] { f.Session.ExportSeries(out / "x.bmp", 338, 256, 256, 24); }),
              "Cannot create file " + out / "x-2.bmp");
    EXPECT_FALSE(out.Exists("x.bmp"));
    EXPECT_EQ(f.Session.Model().View.Frame, 3);
}

// The tint list: none, the group's colours, a custom colour; a hue and its removal. A tint
// replaces a hue and a hue sets the list back to none; an entry that is no colour fails,
// staying chosen with the colour as it was.
TEST(Session, TintsAndHuesSetTheGroupsColourAndItsListEntry) {
    TSessionFixture f;
    TSession& s = f.Session;
    // With the third colour the list reads 0 none, 1 for 255, 2 for 0x00FF00, 3 for green and 4
    // for the custom colour, so 5 is the first entry out of range.
    TStrings colors = s.Catalogue.Groups[0].Colors;
    colors.push_back("green");
    s.Catalogue.Groups[0].Colors = TColorList(std::move(colors));
    // A reference, so each check below sees the colour as the last call left it.
    const TLayerColor& color = s.Catalogue.Groups[0].Color;
    s.Tint(0, 2);
    EXPECT_EQ(color, TLayerColor(0x00FF00));
    s.Hue(0, 7);
    EXPECT_EQ(color, TLayerColor::Hued(7));
    EXPECT_EQ(s.Model().Selection[0].ColorIndex, 0);
    s.Tint(0, 4, 0x123456);
    EXPECT_EQ(color, TLayerColor(0x123456));
    EXPECT_EQ(s.Model().Selection[0].ColorIndex, 4);
    // Gives ClearHue something to remove. What remains is no colour, not the custom tint that the
    // hue replaced.
    s.Hue(0, 9);
    EXPECT_TRUE(s.ClearHue(0));
    EXPECT_EQ(color, TLayerColor{});
    s.Tint(0, 1);
    f.Listener.Told.clear();
    // Moves the list from entry 1 to 3 and then fails on the text, so the index reads 3 while the
    // colour is still the 255 of entry 1.
    EXPECT_NE(ErrorText([&] { s.Tint(0, 3); }), "");
    EXPECT_EQ(color, TLayerColor(255));
    EXPECT_EQ(s.Model().Selection[0].ColorIndex, 3);
    EXPECT_THROW(s.Tint(0, 5), std::out_of_range);
    EXPECT_TRUE(f.Listener.Told.empty());
}

// The shown side: the zoom's, the fit's whole or any factor in the room, or the scale's.
TEST(Session, TheShownSideFollowsTheZoomTheFitAndTheScale) {
    TSessionFixture f;
    TSession& s = f.Session;
    s.SetScale(1);
    EXPECT_EQ(s.ShownSide(900, 700), 256);
    EXPECT_FALSE(s.Fits());
    s.SetScale(TViewModel::kFitScale);
    EXPECT_TRUE(s.Fits());
    // The fit takes the smaller side of the room, 700, and rounds down to a multiple of 128: five
    // times makes 640, six times would need 768.
    EXPECT_EQ(s.ShownSide(900, 700), 640);
    s.SetAnyFactor(true);
    EXPECT_EQ(s.ShownSide(900, 700), 700);
    // Zooming in from 700 goes to the next multiple of 128, which is 768, though that is more than
    // the room holds. It also takes the session out of the fit.
    s.ZoomBy(1, 700);
    EXPECT_FALSE(s.Fits());
    EXPECT_EQ(s.ShownSide(900, 700), 768);
    s.ZoomToChosen();
    // Back in the fit with any factor allowed, the side follows the room's smaller side even below
    // 128.
    EXPECT_EQ(s.ShownSide(100, 90), 90);
}

// Loading a character applies it whole and marks the outfit saved under the file's name; a
// file that fails changes nothing. Saving marks it saved too, and never writes over a game
// file.
TEST(Session, CharacterFilesLoadWholeAndSaveUnderTheirName) {
    TSessionFixture f;
    TSession& s = f.Session;
    const TTempDir dir;
    s.Pick(0, 1);
    s.Tint(0, 1);
    f.Listener.Told.clear();
    s.SaveCharacterFile(dir / "a.plm", "a.plm");
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(s.CharacterName(), "a.plm");
    EXPECT_EQ(f.Listener.Told, std::vector<unsigned>{kCharacterChanged | kModifiedChanged});

    // Undoes the pick and the tint, so the load has both an item and a colour to bring back.
    s.Pick(0, 0);
    s.Tint(0, 0);
    f.Listener.Told.clear();
    const TCharacterLoad load = s.LoadCharacterFile(dir / "a.plm", "a.plm");
    EXPECT_EQ(load.Unmatched, 0u);
    EXPECT_EQ(s.Model().Selection[0].ItemIndex, 1);
    EXPECT_EQ(s.Catalogue.Groups[0].Color, TLayerColor(255));
    EXPECT_FALSE(s.Modified());
    EXPECT_EQ(f.Listener.Told,
              std::vector<unsigned>{kSelectionChanged | kCharacterChanged | kModifiedChanged});

    // Leaves an unsaved outfit that differs from the file's, so a load that failed halfway would
    // show in the item or in the modified mark.
    s.Pick(0, 0);
    f.Listener.Told.clear();
    EXPECT_EQ(ErrorText([&] { s.LoadCharacterFile(dir / "none.plm", "none.plm"); }),
              "Cannot open file " + dir / "none.plm");
    EXPECT_EQ(s.Model().Selection[0].ItemIndex, 0);
    EXPECT_TRUE(s.Modified());
    const std::string game = f.View.Game.Dir() / "anim.mul";
    EXPECT_EQ(ErrorText([&] { s.SaveCharacterFile(game, "anim.mul"); }),
              "Cannot create file " + game);
    EXPECT_EQ(s.CharacterName(), "a.plm");
    // Covers the failed load and the refused save together, as the record was last cleared before
    // both.
    EXPECT_TRUE(f.Listener.Told.empty());
}
