/*
 * Drives the tint lists and the background button through the window and checks the stored colour,
 * the drawn pixels and the count of beeps. The fake dialogs hand out ColorAnswers in order and
 * record the colour each request started from, so answers are queued before the pick that uses
 * them. One test runs the real Qt dialog instead, whose custom colours are shared by the whole
 * process. Colours keep red in the low byte: 255 is red and 65280 is green.
 */
#include "ViewerFixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(ColorSelection, EntriesSetTheTintAndCustomAsksTheDialog) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TColorCombo* hat = form.ColorCombos[1]; // "", 255, 65280, "..."
    // A reference, so the checks below see what the window writes into the group without fetching
    // it again.
    const auto& group = form.Catalogue().Groups[1];

    TViewerFixture::Pick(hat, 2);
    EXPECT_EQ(group.Color, 65280);

    f.Dialogs.ColorAnswers = {std::nullopt};
    TViewerFixture::Pick(hat, 3);
    ASSERT_EQ(f.Dialogs.ColorRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.ColorRequests[0], 65280) << "preset with the group's tint";
    EXPECT_EQ(group.Color, 65280) << "a cancelled dialog keeps the tint";
    EXPECT_EQ(hat->currentIndex(), 3);

    f.Dialogs.ColorAnswers = {RGBColor(1, 2, 3)};
    // The list already stands on entry 3 after the cancel, and picking it again still has to open
    // the dialog.
    TViewerFixture::Pick(hat, 3);
    EXPECT_EQ(group.Color, RGBColor(1, 2, 3));

    TViewerFixture::Pick(hat, 0);
    EXPECT_EQ(group.Color, 0);

    f.Dialogs.ColorAnswers = {0};
    TViewerFixture::Pick(hat, 3);
    EXPECT_EQ(group.Color, 0) << "pure black from the dialog means no tint";
}

TEST(ColorSelection, TheBackgroundDialogSetsTheViewsBackground) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    f.Dialogs.ColorAnswers = {std::nullopt, RGBColor(10, 20, 30)};
    form.btnBackground->click();
    EXPECT_EQ(form.Background(), 0);
    EXPECT_EQ(form.Picture().Pixel(0, 0), 0);
    form.btnBackground->click();
    // Both requests start from 0, since the cancelled first one left the background as it was.
    EXPECT_EQ(f.Dialogs.ColorRequests, (std::vector<TColor>{0, 0}));
    EXPECT_EQ(form.Background(), RGBColor(10, 20, 30));
    EXPECT_EQ(form.Picture().Pixel(0, 0), RGBColor(10, 20, 30));
    EXPECT_EQ(form.pnlAnim->palette().color(QPalette::Window), QColor(10, 20, 30));
}

TEST(ColorSelection, EntriesAreDrawnAsWordsSwatchesAndAFramedCustom) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TColorCombo* hat = form.ColorCombos[1];
    form.Catalogue(); // the group's tint frames "custom"
    // Blue differs from the red and green swatches, so the frame's colour can only come from the
    // group's tint.
    f.Dialogs.ColorAnswers = {RGBColor(0, 0, 255)};
    TViewerFixture::Pick(hat, 3);

    QImage image(50, 16 * 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Entry i fills the 16 rows from 16 * i, so its middle is at 16 * i + 8: entry 2 is sampled at
    // y = 40. For the last entry x = 0 and x = 49 hit the left and right edges of the frame.
    for (int i = 0; i < 4; ++i)
        hat->DrawEntry(i, painter, QRect(0, 16 * i, 50, 16), false);
    painter.end();
    EXPECT_EQ(image.pixelColor(25, 16 + 8), QColor(255, 0, 0)) << "swatch of 255 (red)";
    EXPECT_EQ(image.pixelColor(25, 32 + 8), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(0, 48 + 8), QColor(0, 0, 255)) << "custom framed in the tint";
    EXPECT_EQ(image.pixelColor(49, 48 + 8), QColor(0, 0, 255));
}

TEST(QtColorDialog, CustomColoursStartEmptyAndLastForTheRunUnlessCancelled) {
    TQtDialogs dialogs;
    // Has to be called before ChooseColor, which blocks until the dialog closes. The zero timer
    // fires inside the dialog's own event loop, after this lambda has returned, hence the capture
    // by value.
    const auto answer = [](bool accept, int slot, QColor colour) {
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QColorDialog::setCustomColor(slot, colour);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    // Holds only while nothing earlier in the same process has changed slot 0.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::white));
    answer(true, 0, Qt::red);
    EXPECT_TRUE(dialogs.ChooseColor(nullptr, RGBColor(0, 0, 255)).has_value());
    answer(false, 1, Qt::green);
    EXPECT_FALSE(dialogs.ChooseColor(nullptr, 0).has_value());
    // The red accepted in the first dialog survives the cancel of the second, which undoes only
    // its own change to slot 1.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::red));
    EXPECT_EQ(QColorDialog::customColor(1), QColor(Qt::white)) << "cancel drops slot changes";
}

TEST(ColorSelection, ATintThatTurnsColoursAlmostWhiteSoundsTheAlertOncePerColour) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TColorCombo* body = form.ColorCombos[0];
    // Beeps are counted from here, so those from opening the window do not matter.
    const int before = f.Dialogs.Beeps;
    // The test palette's three lightest greys (29 to 31 of 31) pass the alert level when
    // tinted white; the body is the only layer shown, drawn once.
    f.Dialogs.ColorAnswers = {0xFFFFFF};
    // The custom entry is the last one, whatever the number of colours in the list.
    TViewerFixture::Pick(body, body->count() - 1);
    EXPECT_EQ(f.Dialogs.Beeps - before, 3);
    TViewerFixture::Pick(body, 0);
    EXPECT_EQ(f.Dialogs.Beeps - before, 3) << "no tint, no alert";
}
