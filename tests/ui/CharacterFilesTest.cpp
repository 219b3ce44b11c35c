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
    EXPECT_EQ(f.Game.Dir().ReadText("me.plm"), "Body,\"Body two\",0\r\nHat,\"Red, hat\",65280\r\n");
    ASSERT_EQ(f.Dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.FileRequests[0].Filter, "Pelmora Files (*.plm)");
    EXPECT_EQ(f.Dialogs.FileRequests[0].DefaultSuffix, "plm");
    EXPECT_EQ(f.Dialogs.FileRequests[0].FileName, "");

    // Back to the start state by an empty file, then the saved one.
    f.Game.Dir().WriteText("empty.plm", "");
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "empty.plm")};
    form.miFileLoadClick();
    EXPECT_EQ(form.ItemCombos[0]->currentIndex(), 0);
    EXPECT_EQ(form.ItemCombos[1]->currentText(), "none");
    EXPECT_EQ(form.ColorCombos[1]->currentIndex(), 0);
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

TEST(CharacterFiles, AnUnlistedTintShowsCustomAndAFailingLineKeepsWhatCameBefore) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    f.Game.Dir().WriteText("c.plm",
                           "Hat,\"Red, hat\",-5\r\nCloak,Cloak,$FF\r\nBody,\"Body two\"\r\n");
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "c.plm")};
    const auto before = f.PictureBytes();
    form.miFileLoadClick();
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(f.Dialogs.Errors[0].Text, "List index out of bounds (2)");
    EXPECT_TRUE(form.Ready());
    EXPECT_EQ(form.ColorCombos[1]->currentText(), "...");
    EXPECT_EQ(form.Catalogue().Groups[1].Color, -5);
    EXPECT_EQ(form.ColorCombos[2]->currentIndex(), 14) << "255 is the 14th default colour";
    EXPECT_EQ(form.ItemCombos[0]->currentIndex(), 1) << "the failing line's own choice stays";
    EXPECT_EQ(f.PictureBytes(), before) << "a failed load does not redraw";
}

TEST(CharacterFiles, ACancelledDialogChangesNothing) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.ItemCombos[1], 0);
    f.Dialogs.FileAnswers = {std::nullopt, std::nullopt};
    f.Dialogs.UnsavedAnswers = {TUnsavedAnswer::Discard}; // the outfit has changed
    form.miFileLoadClick();
    form.miFileSaveClick();
    EXPECT_EQ(form.ItemCombos[1]->currentIndex(), 0);
    EXPECT_TRUE(form.Ready());
    EXPECT_EQ(f.Dialogs.FileRequests.size(), 2u);
}
