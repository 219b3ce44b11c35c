/*
 * Checks when the window counts the outfit as changed and what it asks before that change would be
 * lost. Picks made as a user makes them set the changed state, which shows as a star in the title;
 * saving or loading clears it. The dialogs are fakes that record what they were asked, so a test
 * queues its answers first, then clicks, then reads the questions.
 */
#include "ViewerFixture.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

// Action, scale and direction belong to the view, so picking them leaves the title bare; an
// animation or a tint belongs to the outfit and puts the star there.
TEST(UnsavedChanges, OutfitChangesMarkTheTitleAndViewChangesDoNot) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.cmbAction, 1);
    TViewerFixture::Pick(form.cmbScale, 2);
    TViewerFixture::Pick(form.cmbDirection, 3);
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(form.windowTitle(), "Pelmora");

    TViewerFixture::Pick(form.ItemCombos[1], 0);
    EXPECT_TRUE(form.Modified());
    EXPECT_EQ(form.windowTitle(), "*Pelmora");
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "hat.plm")};
    form.miFileSaveClick();
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("hat.plm \u2014 Pelmora"));

    TViewerFixture::Pick(form.ColorCombos[1], 1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("*hat.plm \u2014 Pelmora"));
    // Loading a file is a fresh start.
    form.LoadCharacterFile(QString::fromStdString(f.Game.Dir() / "hat.plm"));
    EXPECT_FALSE(form.Modified());
    // LoadCharacterFile replaces a changed outfit without a question; the asking belongs to the
    // menu's way in, miFileLoadClick.
    EXPECT_TRUE(f.Dialogs.UnsavedQuestions.empty());
}

TEST(UnsavedChanges, QuitAsksAndEachAnswerDoesWhatItSays) {
    struct TCase {
        const char* Name;
        bool Modified;
        std::vector<TUnsavedAnswer> Answers;
        std::vector<std::optional<QString>> SaveAnswers;
        bool Closed;
        bool Saved;
    };
    const std::vector<TCase> cases = {
        {"nothing changed: no question", false, {}, {}, true, false},
        {"cancel stays", true, {TUnsavedAnswer::Cancel}, {}, false, false},
        {"discard quits", true, {TUnsavedAnswer::Discard}, {}, true, false},
        {"save, then quit", true, {TUnsavedAnswer::Save}, {QStringLiteral("out.plm")}, true, true},
        {"save cancelled stays", true, {TUnsavedAnswer::Save}, {std::nullopt}, false, false},
    };
    for (const auto& c : cases) {
        TViewerFixture f;
        TMainForm& form = f.Open();
        // Shown first because a hidden window is taken for a closed one below: left unshown, it
        // would pass as closed before the quit.
        form.show();
        if (c.Modified) TViewerFixture::Pick(form.ItemCombos[2], 0);
        f.Dialogs.UnsavedAnswers = {c.Answers.begin(), c.Answers.end()};
        // A name becomes a path in this case's own game folder; nullopt stays as it is and stands
        // for a cancelled file dialog.
        for (const auto& a : c.SaveAnswers)
            f.Dialogs.FileAnswers.push_back(
                a ? std::optional(QString::fromStdString(f.Game.Dir() / a->toStdString()))
                  : std::nullopt);
        form.miFileExitClick();
        EXPECT_EQ(f.Dialogs.UnsavedQuestions.size(), c.Modified ? 1u : 0u) << c.Name;
        if (c.Modified) EXPECT_EQ(f.Dialogs.UnsavedQuestions[0], "quitting") << c.Name;
        EXPECT_EQ(!form.isVisible(), c.Closed) << c.Name;
        EXPECT_EQ(f.Game.Dir().Exists("out.plm"), c.Saved) << c.Name;
    }
}

TEST(UnsavedChanges, LoadAsksBeforeItsDialogAndCancelKeepsTheOutfit) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.ItemCombos[2], 0);
    f.Dialogs.UnsavedAnswers = {TUnsavedAnswer::Cancel};
    form.miFileLoadClick();
    EXPECT_EQ(f.Dialogs.UnsavedQuestions, std::vector<QString>{"loading another character"});
    EXPECT_TRUE(f.Dialogs.FileRequests.empty());
    EXPECT_EQ(form.ItemCombos[2]->currentIndex(), 0);

    f.Dialogs.UnsavedAnswers = {TUnsavedAnswer::Discard};
    f.Dialogs.FileAnswers = {std::nullopt};
    form.miFileLoadClick();
    // One request in all: the load cancelled at the question never reached its file dialog.
    EXPECT_EQ(f.Dialogs.FileRequests.size(), 1u);
    EXPECT_TRUE(form.Modified()); // the file dialog was cancelled: nothing was dropped
}
