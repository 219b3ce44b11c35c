/*
 * Holds the window's controls and its TViewModel to each other in both directions. One test works
 * the controls and compares the whole model with an expected copy; the other changes the model
 * through a character file and a remembered view, then reads the controls. Both depend on the
 * small game of TViewerFixture, whose list entries the indices here refer to.
 */
#include "ViewerFixture.h"
#include "compose/ViewModel.h"
#include "ui/Remembered.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

// Each kind of control writes what the user chose into the window's model, and only that: the
// rows run in turn in one window, each changing the model as its right-hand side says.
TEST(WindowModel, EachControlWritesTheUsersChoiceIntoTheModel) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // The order of the rows matters: zooming in from 256 leaves a ZoomSide of 384 for the scale
    // row to clear, and the speed row replaces the preset's 75 ms with 1000 / 20 = 50 ms.
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<void(TViewModel&)> change;
    } rows[] = {
        {"animation list", [&] { TViewerFixture::Pick(form.ItemCombos[1], 0); },
         [](TViewModel& m) { m.Selection[1].ItemIndex = 0; }},
        {"tint list", [&] { TViewerFixture::Pick(form.ColorCombos[1], 2); },
         [](TViewModel& m) { m.Selection[1].ColorIndex = 2; }},
        {"action list", [&] { TViewerFixture::Pick(form.cmbAction, 1); },
         [](TViewModel& m) { m.View.Action = 1; }},
        {"direction list", [&] { TViewerFixture::Pick(form.cmbDirection, 6); },
         [](TViewModel& m) { m.View.Direction = 6; }},
        {"zoom in", [&] { form.miViewZoomIn->trigger(); }, [](TViewModel& m) { m.ZoomSide = 384; }},
        {"scale list, ending the zoom", [&] { TViewerFixture::Pick(form.cmbScale, 3); },
         [](TViewModel& m) { m.View.Scale = 3, m.ZoomSide.reset(); }},
        {"any factor", [&] { form.miViewAnyFactor->trigger(); },
         [](TViewModel& m) { m.AnyFactor = true; }},
        {"checkerboard", [&] { form.miViewChecker->trigger(); },
         [](TViewModel& m) { m.Checker = true; }},
        {"background",
         [&] {
             // Queued before the click, since the colour dialog is answered while the click is
             // being handled.
             f.Dialogs.ColorAnswers = {TColor{0x336699}};
             form.btnBackground->click();
         },
         [](TViewModel& m) { m.View.Background = 0x336699; }},
        {"pace preset", [&] { form.miViewFast->trigger(); }, [](TViewModel& m) { m.PaceMs = 75; }},
        {"speed", [&] { form.spnSpeed->setValue(20); }, [](TViewModel& m) { m.PaceMs = 50; }},
        {"frame slider", [&] { form.sldFrame->setValue(2); },
         [](TViewModel& m) { m.View.Frame = 2; }},
    };
    // Copied once and then changed row by row, so it carries the earlier rows' choices. Comparing
    // whole models also catches a control that writes a field besides its own.
    TViewModel expected = form.Model();
    for (const auto& row : rows) {
        row.edit();
        row.change(expected);
        EXPECT_TRUE(form.Model() == expected) << row.name;
    }
    // Entry 2 of the hat's tints is the (0,255,0) of hat.txt: 255 in the middle byte is 0x00FF00,
    // or 65280.
    EXPECT_EQ(form.Catalogue().Groups[1].Color, 65280) << "the tint list's colour";
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}

// A model changed from elsewhere (a character file, the remembered view) shows in the controls,
// and showing it edits nothing: the lists then hold what the model holds.
TEST(WindowModel, AModelChangedFromElsewhereShowsInTheControls) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // Entries count from 0, so "Body two" must give index 1, and the colour 65280 must be found
    // again as tint entry 2.
    f.Game.Dir().WriteText("c.plm", "Body,\"Body two\",0\r\nHat,\"Red, hat\",65280\r\n");
    form.LoadCharacterFile(QString::fromStdString(f.Game.Dir() / "c.plm"));
    ASSERT_TRUE(f.Dialogs.Errors.empty());
    EXPECT_EQ(form.Model().Selection[0].ItemIndex, 1);
    EXPECT_EQ(form.Model().Selection[1], (TGroupChoice{0, 2}));
    // This goes over the cloak as well, which the file does not name: its lists must agree with
    // the model too.
    for (std::size_t g = 0; g < form.ItemCombos.size(); ++g) {
        EXPECT_EQ(form.ItemCombos[g]->currentIndex(), form.Model().Selection[g].ItemIndex) << g;
        EXPECT_EQ(form.ColorCombos[g]->currentIndex(), form.Model().Selection[g].ColorIndex) << g;
    }
    EXPECT_FALSE(form.Modified()) << "showing the loaded outfit is no edit";

    // The scale is remembered by its text, not its index: "x4" has to be looked up and becomes
    // entry 2.
    TRemembered remembered;
    remembered.PaceMs = 300;
    remembered.Scale = QStringLiteral("x4");
    remembered.Background = 0x00FF00;
    form.RestoreView(remembered);
    EXPECT_EQ(form.Model().PaceMs, 300);
    EXPECT_EQ(form.Model().View.Scale, 2);
    EXPECT_EQ(form.Background(), 0x00FF00);
    EXPECT_EQ(form.cmbScale->currentText(), "x4");
    EXPECT_TRUE(form.miViewSlow->isChecked());
    EXPECT_FALSE(form.miViewNormal->isChecked());
    EXPECT_NEAR(form.spnSpeed->value(), 3.3, 1e-9) << "1000 / 300 to its one decimal";
    EXPECT_EQ(form.timerAnim->interval(), 300);
    // The speed box shows 3.3, but its rounding must not flow back into the model: 1000 / 3.3
    // would make the pace 303 ms instead of the 300 kept here.
    TRemembered kept;
    form.KeepView(kept);
    EXPECT_EQ(kept.PaceMs, 300);
    EXPECT_EQ(kept.Scale, "x4");
    EXPECT_EQ(kept.Background, TColor{0x00FF00});
}
