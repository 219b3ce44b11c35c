/*
 * Plays the user's part with the hue commands of the main form and checks the outcome in the
 * group's colour, the state of its colour list and the pixels of the picture. Each test builds its
 * own THuedViewer, which writes any hue table before the form is opened. A test queues the
 * dialog's answer first and only then triggers the command, because the fake picker replies from
 * that queue. Expected colours are computed from the same hues and palette the fixture holds.
 */
#include "HueFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// The viewer's small game with a hue table of its own, the hat shown on its first animation.
struct THuedViewer : TViewerFixture {
    std::vector<THue> Hues = TestHues();

    // The table is written here because the form is opened later, in OpenWithHat. Passing false
    // leaves hues.mul out, which is how a test gets the undyed mode.
    explicit THuedViewer(bool withTable = true) {
        if (withTable) WriteHueTable(Game.Dir() / "hues.mul", Hues);
    }
    TMainForm& OpenWithHat() {
        TMainForm& form = Open();
        Pick(form.ItemCombos[1], 0);
        return form;
    }
    // The hat's one palette index in the start view (Walk, Down-Left).
    static int HatIndex() { return 32 + 300 / 10 + DirectionOf(1).Step; }
    // Bits 10 to 14 of the 15-bit palette entry are its red, 0 to 31, and that is the position on
    // the hue's ramp the hat is dyed from: an entry of 0x7C00 would give 31.
    static int HatRed() { return (TestPalette()[static_cast<std::size_t>(HatIndex())] >> 10) & 31; }
    // Hue numbers start at 1, so Hue(5) reads Hues[4]. The caller must take off the 0x8000 flag
    // first, and 0 would index far outside the vector.
    const THue& Hue(int number) const { return Hues[static_cast<std::size_t>(number - 1)]; }
    // Reads through Form, so the form must have been opened. It refers to the live group: a value
    // to compare later has to be copied.
    const TAnimationGroup& Hat() const { return Form->Catalogue().Groups[1]; }
};

// Drops the '&' that marks the access key, so the comparisons hold whichever letter carries it.
QString Caption(const QAction* action) {
    return action->text().remove(QLatin1Char('&'));
}

} // namespace

TEST(Hues, EveryControlOfARowOpensItsHueMenu) {
    THuedViewer f;
    TMainForm& form = f.OpenWithHat();
    ASSERT_EQ(form.HueMenus.size(), 3u);
    // The row's menu as a click first makes it.
    const auto& menu = form.HueMenus[1];
    QWidget* row[] = {form.GroupLabels[1], form.ItemCombos[1], form.ColorCombos[1]};
    for (QWidget* control : row) {
        SCOPED_TRACE(control->metaObject()->className());
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
        QApplication::sendEvent(control, &click);
        ASSERT_NE(menu.Menu, nullptr);
        EXPECT_EQ(Caption(menu.GameHue), "Game Hue...");
        EXPECT_EQ(Caption(menu.NoHue), "No Hue");
        EXPECT_TRUE(menu.Menu->isVisible());
        EXPECT_FALSE(form.HueMenu(0).Menu->isVisible()) << "only the row's own menu";
        EXPECT_TRUE(menu.GameHue->isEnabled());
        EXPECT_FALSE(menu.NoHue->isEnabled()) << "nothing to take away";
        // Hidden again so that the visible menu found for the next control was opened by that
        // control.
        menu.Menu->hide();
    }
    f.Dialogs.HueAnswers = {5};
    menu.GameHue->trigger();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(form.GroupLabels[1], &click);
    EXPECT_TRUE(menu.NoHue->isEnabled());
    menu.Menu->hide();
}

TEST(Hues, AHueReplacesTheTintAndATintOrNoHueTakesItAway) {
    THuedViewer f;
    TMainForm& form = f.OpenWithHat();
    TColorCombo* list = form.ColorCombos[1]; // "", 255, 65280, "..."
    TViewerFixture::Pick(list, 2);
    const TColor plain = PaletteColor(THuedViewer::HatIndex());
    const TColor dyed = HuedColor(f.Hue(5), THuedViewer::HatRed());

    f.Dialogs.HueAnswers = {5};
    form.miGameHueClick(1);
    EXPECT_EQ(f.Dialogs.HueRequests, std::vector<std::uint16_t>{0}) << "a tint starts on none";
    EXPECT_EQ(f.Hat().Color, TLayerColor::Hued(5));
    EXPECT_EQ(list->currentIndex(), 0) << "the tint's entry is let go";
    EXPECT_EQ(CountPixels(form.Picture(), dyed), 64) << "the hat's 4 x 4 block at x2, dyed";

    TViewerFixture::Pick(list, 1);
    EXPECT_EQ(f.Hat().Color, TLayerColor(255));
    EXPECT_FALSE(list->ShowsHue());
    EXPECT_EQ(CountPixels(form.Picture(), dyed), 0);

    // Choosing "custom" and cancelling keeps whatever colours the group, a hue included.
    f.Dialogs.HueAnswers = {0x8005};
    form.miGameHueClick(1);
    // nullopt plays Cancel, and entry 3 is the "..." that asks for a custom colour. Were the hue
    // cleared before the answer came, the partial hue set above would be lost.
    f.Dialogs.ColorAnswers = {std::nullopt};
    TViewerFixture::Pick(list, 3);
    EXPECT_EQ(f.Hat().Color, TLayerColor::Hued(0x8005));
    EXPECT_TRUE(list->ShowsHue());

    form.HueMenu(1).NoHue->trigger();
    EXPECT_TRUE(f.Hat().Color.IsNone());
    EXPECT_FALSE(list->ShowsHue());
    EXPECT_EQ(CountPixels(form.Picture(), plain), 64);
}

TEST(Hues, ThePickerPreviewsEachHueAndCancelRestoresTheColour) {
    THuedViewer f;
    TMainForm& form = f.OpenWithHat();
    TColorCombo* list = form.ColorCombos[1];
    TViewerFixture::Pick(list, 1);
    const auto before = f.PictureBytes();
    const TColor plain = PaletteColor(THuedViewer::HatIndex());

    // A snapshot for each previewed value: the group, the picture and the list change with the
    // next preview, so they must be recorded while the picker is still up.
    struct TSeen {
        TLayerColor Color;
        int Dyed, Plain;
        bool ListShowsHue;
    };
    std::vector<TSeen> seen;
    // Runs inside miGameHueClick, before the picker gives its answer, so the form has to redraw
    // from within that call.
    f.Dialogs.WhileHuePickerShown = [&](const auto& preview) {
        for (const std::uint16_t value : {7, 9, 0x8009}) {
            preview(value);
            // The high bit marks a partial hue and isn't part of the number: 0x8009 & 0x7FFF is 9.
            const int number = value & 0x7FFF;
            seen.push_back({f.Hat().Color,
                            CountPixels(form.Picture(), HuedColor(f.Hue(number), f.HatRed())),
                            CountPixels(form.Picture(), plain), list->ShowsHue()});
        }
    };
    f.Dialogs.HueAnswers = {std::nullopt};
    form.miGameHueClick(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Color, TLayerColor::Hued(7));
    EXPECT_EQ(seen[0].Dyed, 64);
    EXPECT_EQ(seen[1].Dyed, 64) << "each change redraws";
    EXPECT_EQ(seen[2].Color, TLayerColor::Hued(0x8009));
    EXPECT_EQ(seen[2].Plain, 64) << "a partial hue leaves the hat's colour, which is no grey";
    EXPECT_TRUE(seen[0].ListShowsHue);

    EXPECT_EQ(f.Hat().Color, TLayerColor(255)) << "Cancel restores the tint";
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_FALSE(list->ShowsHue());
    EXPECT_EQ(f.PictureBytes(), before);

    // OK keeps the last hue shown; the next opening starts on it.
    f.Dialogs.WhileHuePickerShown = [](const auto& preview) { preview(9); };
    f.Dialogs.HueAnswers = {9};
    form.miGameHueClick(1);
    // With the hook gone the next opening previews nothing, so its request of 9 comes from the hue
    // the group kept. Requests pile up over the test, here 0, 0 and 9, hence the look at the last.
    f.Dialogs.WhileHuePickerShown = nullptr;
    f.Dialogs.HueAnswers = {std::nullopt};
    form.miGameHueClick(1);
    EXPECT_EQ(f.Dialogs.HueRequests.back(), 9);
    EXPECT_EQ(f.Hat().Color, TLayerColor::Hued(9));
}

TEST(Hues, AHuedListShowsTheMiddleOfTheRampAndTellsTheNumber) {
    THuedViewer f;
    TMainForm& form = f.OpenWithHat();
    TColorCombo* list = form.ColorCombos[1];
    const QString tintTip = list->itemData(1, Qt::ToolTipRole).toString();
    const struct {
        const char* name;
        std::uint16_t value;
        const char* tip;
    } cases[] = {
        {"full", 12, "Hue 12"},
        {"partial", 0x8000 | 12, "Hue 12, partial"},
        {"another", 3, "Hue 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Dialogs.HueAnswers = {c.value};
        form.miGameHueClick(1);
        EXPECT_EQ(list->toolTip(), c.tip);
        const QImage shown = list->grab().toImage();
        const QPoint middle = list->FieldRect().center();
        // Position 16 of 0 to 31 is the middle of the ramp. The flag is masked off because 12 and
        // 0x8000 | 12 must show the same swatch; the tooltip tells them apart.
        const THue& hue = f.Hue(c.value & 0x7FFF);
        EXPECT_EQ(shown.pixelColor(middle), ToQColor(HuedColor(hue, 16)));
    }
    TViewerFixture::Pick(list, 1);
    EXPECT_EQ(list->toolTip(), tintTip) << "a tint brings the entry's own tip back";
    EXPECT_EQ(list->grab().toImage().pixelColor(list->FieldRect().center()), QColor(255, 0, 0));
}

TEST(Hues, WithoutAHueTableTheItemsAreDisabledAndSayWhy) {
    THuedViewer f(false);
    f.Game.Dir().WriteText("hued.plm", "Hat,\"Red, hat\",0,5\r\n");
    TMainForm& form = f.OpenWithHat();
    for (int group = 0; group < static_cast<int>(form.HueMenus.size()); ++group)
        for (const QAction* item : {form.HueMenu(group).GameHue, form.HueMenu(group).NoHue}) {
            EXPECT_FALSE(item->isEnabled());
            EXPECT_EQ(item->toolTip(), "hues.mul not found.");
            EXPECT_EQ(item->statusTip(), "hues.mul not found.");
        }
    // Calls the handler directly, past the disabled item, so the handler itself has to refuse
    // before it asks the dialog.
    form.miGameHueClick(1);
    EXPECT_TRUE(f.Dialogs.HueRequests.empty());

    // A file's hue is kept and drawn undyed; the list tells why.
    form.LoadCharacterFile(QString::fromStdString(f.Game.Dir() / "hued.plm"));
    EXPECT_EQ(f.Hat().Color, TLayerColor::Hued(5));
    EXPECT_EQ(form.ColorCombos[1]->toolTip(), "Hue 5 (drawn undyed: hues.mul not found.)");
    EXPECT_EQ(CountPixels(form.Picture(), PaletteColor(THuedViewer::HatIndex())), 64);
}

TEST(Hues, ACharacterFileKeepsHuesThroughSaveAndLoad) {
    THuedViewer f;
    TMainForm& form = f.OpenWithHat();
    TViewerFixture::Pick(form.ItemCombos[2], 0);
    TViewerFixture::Pick(form.ColorCombos[2], 14);
    f.Dialogs.HueAnswers = {0x8000 | 21};
    form.miGameHueClick(1);
    f.Dialogs.HueAnswers = {4};
    form.miGameHueClick(0);
    const auto shown = f.PictureBytes();

    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "hued.plm")};
    form.miFileSaveClick();
    // The flag is saved as part of one decimal number: 0x8000 | 21 = 32768 + 21 = 32789. Lines
    // follow the order of the groups, not of the choices above, and the tinted cloak has no fourth
    // field.
    EXPECT_EQ(f.Game.Dir().ReadText("hued.plm"),
              "Body,\"Body one\",0,4\r\nHat,\"Red, hat\",0,32789\r\nCloak,Cloak,255\r\n");

    // Loading an empty file takes the hues off and changes the picture, so the match at the end
    // can't be left over from before.
    f.Game.Dir().WriteText("empty.plm", "");
    form.LoadCharacterFile(QString::fromStdString(f.Game.Dir() / "empty.plm"));
    EXPECT_FALSE(form.ColorCombos[1]->ShowsHue());
    EXPECT_NE(f.PictureBytes(), shown);

    form.LoadCharacterFile(QString::fromStdString(f.Game.Dir() / "hued.plm"));
    EXPECT_EQ(f.Hat().Color, TLayerColor::Hued(0x8000 | 21));
    EXPECT_EQ(form.Catalogue().Groups[0].Color, TLayerColor::Hued(4));
    EXPECT_EQ(form.Catalogue().Groups[2].Color, TLayerColor(255));
    EXPECT_EQ(form.ColorCombos[1]->currentIndex(), 0);
    EXPECT_EQ(form.ColorCombos[1]->toolTip(), "Hue 21, partial");
    EXPECT_EQ(form.ColorCombos[2]->currentIndex(), 14) << "255 is the 14th default colour";
    EXPECT_EQ(f.PictureBytes(), shown);
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}
