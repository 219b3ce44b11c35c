/*
 * Saves and loads outfits through the window's menu handlers and compares the lists, the
 * catalogue's tints, the picture bytes and the written text. A test picks entries, queues in
 * FileAnswers the path the next dialog is to return, then calls the handler. The queue has to be
 * filled before the call, because an empty one acts as Cancel.
 */
#include "ViewerFixture.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(CharacterFiles, SaveAndLoadRoundTripThroughTheWindow) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.ItemCombos[0], 1);
    TViewerFixture::Pick(form.ItemCombos[1], 0);
    TViewerFixture::Pick(form.ColorCombos[1], 2);
    const auto shown = f.PictureBytes();

    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "me.plm")};
    form.miFileSaveClick();
    // A line holds group, item and tint, the tint in decimal with 0 for none. "Red, hat" needs its
    // quotes, or its comma would split it into two fields. Nothing was picked in the third group,
    // and it gets no line.
    EXPECT_EQ(f.Game.Dir().ReadText("me.plm"), "Body,\"Body two\",0\r\nHat,\"Red, hat\",65280\r\n");
    ASSERT_EQ(f.Dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.FileRequests[0].Filter, "Pelmora Files (*.plm)");
    EXPECT_EQ(f.Dialogs.FileRequests[0].DefaultSuffix, "plm");
    EXPECT_EQ(f.Dialogs.FileRequests[0].FileName, "");

    // Back to the start state by an empty file, then the saved one.
    f.Game.Dir().WriteText("empty.plm", "");
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "empty.plm")};
    form.miFileLoadClick();
    // Groups the file does not name go back to their start: the body to its first entry, the hat
    // to "none", the tint to entry 0.
    EXPECT_EQ(form.ItemCombos[0]->currentIndex(), 0);
    EXPECT_EQ(form.ItemCombos[1]->currentText(), "none");
    EXPECT_EQ(form.ColorCombos[1]->currentIndex(), 0);
    // Shows that the picture did change, so the match after the second load is the work of that
    // load.
    EXPECT_NE(f.PictureBytes(), shown);

    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "me.plm")};
    form.miFileLoadClick();
    EXPECT_EQ(form.ItemCombos[0]->currentIndex(), 1);
    EXPECT_EQ(form.ItemCombos[1]->currentIndex(), 0);
    EXPECT_EQ(form.ColorCombos[1]->currentIndex(), 2);
    EXPECT_EQ(form.Catalogue().Groups[1].Color, 65280);
    EXPECT_EQ(f.PictureBytes(), shown);
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}

TEST(CharacterFiles, AnUnlistedTintShowsCustom) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // Covers two spellings of a tint: a negative number that no list entry has, and hexadecimal,
    // where $FF is 255. Cloak also stands without quotes.
    f.Game.Dir().WriteText("c.plm", "Hat,\"Red, hat\",-5\r\nCloak,Cloak,$FF\r\n");
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "c.plm")};
    form.miFileLoadClick();
    EXPECT_TRUE(f.Dialogs.Errors.empty());
    // The list falls back to its last entry, while the catalogue keeps the exact value -5.
    EXPECT_EQ(form.ColorCombos[1]->currentText(), "...");
    EXPECT_EQ(form.Catalogue().Groups[1].Color, -5);
    // Entry 0 means no tint, so the index of a colour equals its place counted from one.
    EXPECT_EQ(form.ColorCombos[2]->currentIndex(), 14) << "255 is the 14th default colour";
}

// A file cut short fails on its last line: the box names the file and the line, and the
// outfit is the one before, in the lists, the tints, the view and what a save then writes.
TEST(CharacterFiles, AFailedLoadLeavesTheOutfitAndTheViewAsTheyWere) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.ItemCombos[0], 1);
    TViewerFixture::Pick(form.ItemCombos[1], 0);
    TViewerFixture::Pick(form.ColorCombos[1], 2);
    TViewerFixture::Pick(form.ColorCombos[2], 5);
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "before.plm")};
    form.miFileSaveClick();
    // The text saved before the failed load is the yardstick for the save after it.
    const std::string saved = f.Game.Dir().ReadText("before.plm");
    const QString title = form.windowTitle();
    const auto shown = f.PictureBytes();
    std::vector<int> items, tints;
    for (std::size_t g = 0; g < 3; ++g) {
        items.push_back(form.ItemCombos[g]->currentIndex());
        tints.push_back(form.ColorCombos[g]->currentIndex());
    }

    f.Game.Dir().WriteText("cut.plm", "Body,\"Body one\",0\r\nCloak,Cloak,255\r\nHat,\"Red, hat\"");
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "cut.plm")};
    form.miFileLoadClick();
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(f.Dialogs.Errors[0].Text, "List index out of bounds (2) (cut.plm, line 3)");
    EXPECT_TRUE(form.Ready());
    for (std::size_t g = 0; g < 3; ++g) {
        EXPECT_EQ(form.ItemCombos[g]->currentIndex(), items[g]) << g;
        EXPECT_EQ(form.ColorCombos[g]->currentIndex(), tints[g]) << g;
    }
    EXPECT_EQ(form.Catalogue().Groups[1].Color, 65280);
    EXPECT_EQ(form.windowTitle(), title);
    EXPECT_EQ(f.PictureBytes(), shown);
    // Picks the direction already set, which redraws without changing a choice, so a catalogue
    // left half changed would show up now.
    TViewerFixture::Pick(form.cmbDirection, form.cmbDirection->currentIndex());
    EXPECT_EQ(f.PictureBytes(), shown) << "nor at the next redraw";

    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "after.plm")};
    form.miFileSaveClick();
    EXPECT_EQ(f.Game.Dir().ReadText("after.plm"), saved);
}

TEST(CharacterFiles, ACancelledDialogChangesNothing) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.ItemCombos[1], 0);
    // One empty answer for each handler, the load first and then the save. The hat picked above
    // would fall back to "none" if the cancelled load reset the outfit.
    f.Dialogs.FileAnswers = {std::nullopt, std::nullopt};
    form.miFileLoadClick();
    form.miFileSaveClick();
    EXPECT_EQ(form.ItemCombos[1]->currentIndex(), 0);
    EXPECT_TRUE(form.Ready());
    EXPECT_EQ(f.Dialogs.FileRequests.size(), 2u);
}
