/*
 * Drives the viewer's main window over a small game folder and checks its controls, its error
 * boxes and the pixels of its picture. Each test has its own TViewerFixture and alters the game's
 * tables or files before the form is made, because the start reads them. Choices then go through
 * Pick, click or trigger as a user would make them, while the fake dialogs record the messages
 * instead of waiting for an answer. Pictures are compared as byte copies, either with an earlier
 * picture of the same window or with one that RenderView composes apart from it.
 */
#include "ViewerFixture.h"
#include "writers/TileDataWriter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

TEST(MainForm, StartsOnTheFirstActionDownLeftAtX2WithGroupZeroShown) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    EXPECT_TRUE(f.Dialogs.Errors.empty());
    EXPECT_EQ(form.windowTitle(), "Pelmora");
    EXPECT_EQ(form.imgAnim->size(), QSize(338, 256));
    // The panel stays 4 pixels larger than the image in both directions (338 + 4, 256 + 4), so the
    // two sizes must change together.
    EXPECT_EQ(form.pnlAnim->size(), QSize(342, 260));
    EXPECT_EQ(form.ScrollBox->size(), QSize(317, 375)); // the frame strip's 26 pixels taller
    EXPECT_EQ(form.Picture().Width(), 338);
    EXPECT_EQ(form.Picture().Height(), 256);

    EXPECT_EQ(form.cmbAction->currentText(), "Walk");
    EXPECT_EQ(form.cmbAction->count(), 2);
    EXPECT_EQ(form.cmbDirection->currentText(), "Down-Left");
    EXPECT_EQ(form.cmbDirection->count(), 8);
    EXPECT_EQ(form.cmbScale->currentText(), "x2");
    EXPECT_FALSE(form.chkAnimate->isChecked());
    EXPECT_FALSE(form.timerAnim->isActive());
    EXPECT_EQ(form.timerAnim->interval(), 150);
    EXPECT_TRUE(form.miViewNormal->isChecked());
    EXPECT_TRUE(form.Ready());
    EXPECT_EQ(form.Frame(), 0);
    // The good start ends with the scroll bar shown as needed; the failed starts tested below keep
    // it always off.
    EXPECT_EQ(form.ScrollBox->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    ASSERT_EQ(form.ItemCombos.size(), 3u);
    EXPECT_EQ(form.ItemCombos[0]->count(), 2) << "group 0 has no \"none\"";
    EXPECT_EQ(form.ItemCombos[0]->currentIndex(), 0);
    // The optional groups start on "none", which comes after the real entries, so index 0 is
    // already an item and picking 0 puts the hat on.
    EXPECT_EQ(form.ItemCombos[1]->currentText(), "none");
    EXPECT_EQ(form.ItemCombos[1]->itemText(0), "Red, hat");
    // The tag carries the group's number, which ties a colour list to the item list of the same
    // row.
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(form.ColorCombos[static_cast<std::size_t>(g)]->Tag(), g);
        EXPECT_EQ(form.ColorCombos[static_cast<std::size_t>(g)]->currentIndex(), 0);
    }
    EXPECT_EQ(form.ColorCombos[1]->count(), 4) << "\"\", 255, 65280, \"...\"";
    EXPECT_EQ(form.ColorCombos[2]->count(), 20) << "the 18 default colours";
    // Rows lie 22 pixels apart from y = 5, so group 2 sits at 2 * 22 + 5 = 49. The colour list
    // begins 5 pixels after the item list ends: 80 + 150 + 5 = 235.
    EXPECT_EQ(form.ItemCombos[2]->geometry(), QRect(80, 22 * 2 + 5, 150, 18));
    EXPECT_EQ(form.ColorCombos[2]->geometry(), QRect(235, 22 * 2 + 5, 50, 18));

    EXPECT_EQ(form.miFileLoad->text(), "&Load Character");
    EXPECT_EQ(form.miFileSave->text(), "Save Character &As");
    EXPECT_EQ(form.miFileExport->text(), "&Export Animation...");
    EXPECT_EQ(form.miFileExit->text(), "E&xit");
    EXPECT_EQ(form.miHelpAbout->text(), "&About");

    // The start view: body one's Down-Left entry (offset 0, step 1 = entry 101), x2, centred.
    const TBitmap24& p = form.Picture();
    // At x2 the canvas covers 256 x 256 pixels, so half of it is 128: left is 169 - 128 = 41 and
    // top is 128 - 128 = 0. Canvas point (x, y) then lands on (41 + 2x, 2y), and the pixel at (0,
    // 0) lies left of the canvas, where only the background shows.
    const int left = 338 / 2 - 128, top = 256 / 2 - 128;
    EXPECT_EQ(p.Pixel(left + 2 * (kAnchorX - 4), top + 2 * (kAnchorY - 1)), PaletteColor(43));
    EXPECT_EQ(p.Pixel(0, 0), 0);
}

TEST(MainForm, EveryUserChoiceRedrawsButSelectionsFromCodeDoNot) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    auto before = f.PictureBytes();

    form.cmbDirection->setCurrentIndex(6);
    EXPECT_EQ(f.PictureBytes(), before) << "a selection made from code runs no handler";

    // Each choice is compared with the picture the one before it left, so the order counts. The
    // first picks direction 6, which the list already holds from the call above, and must still
    // redraw: the form cannot wait for the index to change.
    const std::vector<std::pair<QComboBox*, int>> choices = {
        {form.cmbDirection, 6},  {form.cmbAction, 1},     {form.cmbScale, 2},
        {form.ItemCombos[0], 1}, {form.ItemCombos[1], 0}, {form.cmbScale, 0},
    };
    for (auto [combo, index] : choices) {
        before = f.PictureBytes();
        TViewerFixture::Pick(combo, index);
        EXPECT_NE(f.PictureBytes(), before) << combo->itemText(index).toStdString();
    }
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}

TEST(MainForm, TheTimerAdvancesTheFrameAndClearingTheSwitchResetsIt) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // The click starts the timer, but the test calls its handler itself and runs no event loop in
    // between, so exactly two ticks pass whatever the 150 ms interval does.
    form.chkAnimate->click();
    EXPECT_TRUE(form.timerAnim->isActive());
    const auto frame0 = f.PictureBytes();
    form.timerAnimTimer();
    form.timerAnimTimer();
    EXPECT_EQ(form.Frame(), 2);
    EXPECT_NE(f.PictureBytes(), frame0);
    form.chkAnimate->click();
    EXPECT_FALSE(form.timerAnim->isActive());
    EXPECT_EQ(form.Frame(), 0);
    // Clearing the switch must also redraw: frame 0 set without a new picture would leave frame 2
    // on screen.
    EXPECT_EQ(f.PictureBytes(), frame0);
}

TEST(MainForm, AResizeRedrawsAtTheNewSizeWithoutRepeatingAFailure) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // Qt holds back the resize events of a hidden widget until it is shown, so the window has to
    // be up before its size is changed.
    form.show();
    TViewerFixture::Pick(form.cmbScale, 2);
    // The window grows twice and then shrinks, so the picture has to follow the image both ways.
    for (const QSize size : {QSize(900, 700), QSize(1200, 900), QSize(675, 419)}) {
        form.resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Picture().Width(), form.imgAnim->width()) << size.width();
        EXPECT_EQ(form.Picture().Height(), form.imgAnim->height()) << size.width();
    }
    // Large enough, x4 shows the whole 512 x 512 canvas: the view equals one made at its size.
    form.resize(1200, 900);
    QCoreApplication::processEvents();
    // A lower image would crop the 512 pixel canvas, and the comparison would no longer cover the
    // whole view.
    ASSERT_GE(form.imgAnim->height(), 512);
    TBitmap24 whole(form.imgAnim->width(), form.imgAnim->height());
    TViewState view;
    view.Scale = 2;
    // The temporary TUOData lives until the end of this full expression, so its entries stay valid
    // for the whole RenderView call. Only the scale is set in the view; the other fields keep
    // their defaults, which match the form's start.
    RenderView(whole,
               TViewSource{*TUOData(f.Game.Path()).AnimEntries, form.Catalogue(),
                           StartSelection(form.Catalogue())},
               view);
    EXPECT_EQ(f.PictureBytes(),
              (std::vector<std::uint8_t>(
                  whole.Bits(),
                  whole.Bits() + whole.Stride() * static_cast<std::size_t>(whole.Height()))));

    // A view that fails says so once, when chosen; resizing it raises no further box.
    TViewerFixture broken;
    // Entry 101 is the one the start view draws. With no frames in it the very first redraw fails,
    // which gives the single box counted after Open.
    broken.Game.Anims.SetEntry(101, BlockEntry(0, 1, 1, 0));
    TMainForm& failing = broken.Open();
    ASSERT_EQ(broken.Dialogs.Errors.size(), 1u);
    failing.show();
    failing.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(broken.Dialogs.Errors.size(), 1u);
}

TEST(MainForm, AFailedStartShowsTheMessageAndLeavesAnEmptyWindow) {
    // In each case `rows` tells whether the group lists get built and loading a character is
    // enabled, and `ready` is what Ready() must return. They part the starts that stop before the
    // catalogue is read from the one that fails only when drawing.
    const struct {
        const char* what;
        std::function<void(TViewerFixture&)> damage;
        const char* message;
        bool rows;
        bool ready;
    } cases[] = {
        {"missing game file",
         [](TViewerFixture& f) { std::filesystem::remove(f.Game.Dir() / "anim.idx"); },
         "anim.idx not found.", false, false},
        {"bad catalogue line",
         [](TViewerFixture& f) { f.Game.Dir().WriteText("pelmora.dat", "+\r\nWalk,x,0\r\n"); },
         "'x' is not a valid integer value.", false, false},
        {"no catalogue",
         [](TViewerFixture& f) { std::filesystem::remove(f.Game.Dir() / "pelmora.dat"); },
         "Cannot open file pelmora.dat.", false, false},
        {"no actions",
         [](TViewerFixture& f) {
             // The section before the second "+" holds no action, so the action list is empty and
             // its current index is -1, the number in the message. The groups parse well, which is
             // why the rows exist and the form counts as ready.
             f.Game.Dir().WriteText("pelmora.dat", "+\r\n+\r\n;Body,\"\"\r\nBody,100,0\r\n");
         },
         "List index out of bounds (-1)", true, true},
    };
    for (const auto& c : cases) {
        TViewerFixture f;
        // The files must be on disk before they can be damaged, and the form must come after the
        // damage, so the test writes the game and makes the form itself instead of calling Open.
        f.Game.Write();
        c.damage(f);
        f.Form = std::make_unique<TMainForm>(f.Dialogs, f.Game.Path());
        TMainForm& form = *f.Form;
        ASSERT_EQ(f.Dialogs.Errors.size(), 1u) << c.what;
        EXPECT_EQ(f.Dialogs.Errors[0].Caption, "Pelmora");
        EXPECT_EQ(f.Dialogs.Errors[0].Text, c.message);
        EXPECT_EQ(!form.ItemCombos.empty(), c.rows) << c.what;
        EXPECT_EQ(form.Ready(), c.ready) << c.what;
        EXPECT_EQ(form.miFileLoad->isEnabled(), c.rows) << c.what;
        EXPECT_EQ(form.ScrollBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << c.what;
        // The controls still react; with nothing to draw they change nothing.
        TViewerFixture::Pick(form.cmbScale, 0);
        form.miFileExportClick();
        // With rows the export may get as far as asking for a file name once; without them it must
        // not ask at all.
        EXPECT_LE(f.Dialogs.FileRequests.size(), c.rows ? 1u : 0u);
    }
}

TEST(MainForm, ARedrawFailingWhileAnimatingStopsTheAnimationWithOneBox) {
    TViewerFixture f;
    f.Game.Anims.SetEntry(300, BlockEntry(0, 1, 1, 0)); // the hat's entry has no frames
    // The hat is drawn from entry 301 in the start view, by the same offset 0 and step 1 that lead
    // the body to entry 101.
    f.Game.Anims.SetEntry(301, BlockEntry(0, 1, 1, 0));
    TMainForm& form = f.Open();
    TViewerFixture::Pick(form.ItemCombos[1], 0); // the hat's redraw fails: not counted below
    f.Dialogs.Errors.clear();
    // The failure switches the box off again, so each of the three clicks in this test turns the
    // animation on anew, fails and adds one box.
    form.chkAnimate->click(); // this redraw fails already
    // The hook runs while a box is open, where a real modal box would keep the event loop going
    // and let the timer fire. It is set after the first click, so it covers the two that follow.
    f.Dialogs.WhileErrorShown = [&] {
        // Ticks that arrive under the open box show no second one.
        form.timerAnimTimer();
        form.timerAnimTimer();
    };
    form.chkAnimate->click();
    form.chkAnimate->click();
    EXPECT_FALSE(form.timerAnim->isActive());
    EXPECT_FALSE(form.chkAnimate->isChecked());
    for (const auto& e : f.Dialogs.Errors)
        EXPECT_EQ(e.Text, "Division by zero.");
    EXPECT_EQ(f.Dialogs.Errors.size(), 3u) << "one box per user action, none for the ticks";
}

TEST(MainForm, ExitClosesTheWindow) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // A window never shown is invisible anyway, so without this the last check would prove
    // nothing.
    form.show();
    form.miFileExit->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST(MainForm, NamesTooLongForAListAreCutForDisplayOnly) {
    TViewerFixture f;
    // 1 << 20 is 1,048,576 characters, far over the 256 that a list shows before the three dots.
    const std::string huge(1 << 20, 'w');
    f.Game.Dir().WriteText("pelmora.dat", "+\r\n" + huge + ",0,-1\r\n+\r\n; Body,\"\"\r\n" +
                                              "\"Body one\",100,0\r\n+\r\n");
    TMainForm& form = f.Open();
    ASSERT_EQ(form.cmbAction->count(), 1);
    EXPECT_EQ(form.cmbAction->itemText(0), QString(256, 'w') + "...");
    EXPECT_EQ(form.Catalogue().Actions[0].Name, huge) << "the catalogue keeps the whole name";
    EXPECT_EQ(ShownName("Walk"), "Walk");
}

// Frames come round with the animation and are shown again without composing them anew: what
// is shown must be what composing the view afresh gives, across the layers' different counts
// (5 and 3 frames, a mount of 2) and after a tint changed the view halfway. What the view
// paints and copies is read before the picture, which may catch up with the frame shown only
// when it is read; with the checkerboard the three must still agree. The window shows it too,
// painted only where the frame changed.
TEST(MainForm, AnimatedFramesMatchTheViewComposedAfresh) {
    for (const bool checker : {false, true}) {
        TViewerFixture f;
        TMainForm& form = f.Open();
        TViewerFixture::Pick(form.ItemCombos[1], 0);
        TViewerFixture::Pick(form.cmbAction, 1);
        if (checker) form.miViewChecker->trigger();
        // Builds the expected picture from what the lists show rather than from the form's own
        // picture, so a stale layer kept from an earlier frame shows up as a difference.
        const auto composed = [&] {
            TSelection selection(form.ItemCombos.size());
            for (std::size_t g = 0; g < selection.size(); ++g) {
                selection[g].ItemIndex = form.ItemCombos[g]->currentIndex();
                selection[g].ColorIndex = form.ColorCombos[g]->currentIndex();
            }
            EXPECT_EQ(selection, form.Model().Selection) << "the lists show the model";
            TBitmap24 picture(form.Picture().Width(), form.Picture().Height());
            RenderView(picture, form.ViewSource(),
                       {form.cmbAction->currentIndex(), form.cmbDirection->currentIndex(),
                        form.cmbScale->currentIndex(), form.Background(), form.Frame()});
            return std::vector<std::uint8_t>(picture.Bits(),
                                             picture.Bits() + picture.Stride() * picture.Height());
        };
        form.show();
        form.chkAnimate->click();
        // The switch stays on, but a running timer would fire inside processEvents and move the
        // frame between the comparisons.
        form.timerAnim->stop(); // the ticks come from the test alone
        // Layers of 5, 3 and 2 frames meet again after 30 ticks. The tint changes at tick 35, so
        // both the 35 ticks before it and the 35 from it on run through every combination.
        for (int tick = 0; tick < 70; ++tick) {
            if (tick == 35) TViewerFixture::Pick(form.ColorCombos[1], 1);
            form.timerAnimTimer();
            QApplication::processEvents();
            const QPoint place = form.imgAnim->mapTo(&form, QPoint(0, 0));
            // This reads the pixels already on the window, so a part that was not repainted keeps
            // its old content here, while grab() below has the widget paint itself anew.
            const QImage shown = form.screen()
                                     ->grabWindow(form.winId(), place.x(), place.y(),
                                                  form.imgAnim->width(), form.imgAnim->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage copied = form.imgAnim->Image().convertToFormat(QImage::Format_RGB32);
            const QImage painted =
                form.imgAnim->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const std::vector<std::uint8_t> bytes = f.PictureBytes();
            const TBitmap24& p = form.Picture();
            // This image only borrows the picture's buffer; the conversion makes a copy of its
            // own. All four images are brought to one format because QImage's comparison takes
            // images of different formats as unequal.
            const QImage picture = QImage(p.Bits(), p.Width(), p.Height(),
                                          static_cast<qsizetype>(p.Stride()), QImage::Format_BGR888)
                                       .convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(copied, picture) << "frame " << form.Frame() << " checker " << checker;
            ASSERT_EQ(painted, picture) << "frame " << form.Frame() << " checker " << checker;
            ASSERT_EQ(shown, picture) << "frame " << form.Frame() << " checker " << checker;
            if (!checker) ASSERT_EQ(bytes, composed()) << "frame " << form.Frame();
        }
        // The label counts from 1: after 70 ticks the frame is 70 % 5 = 0, shown as "Frame 1 of
        // 5".
        EXPECT_EQ(form.lblFrame->text(), QStringLiteral("Frame %1 of 5").arg(70 % 5 + 1));
    }
}

TEST(MainForm, CatalogueNamesShowInWindows1252) {
    // 0x80 is the euro sign and 0x92 the closing quote in that code page; as Latin-1 they would
    // be the invisible controls U+0080 and U+0092.
    TViewerFixture f;
    // A \x escape swallows every hex digit that follows it, so the character after 0x80 or 0x92
    // must not be one; here they are a quote, an s and a space.
    f.Game.Dir().WriteText("pelmora.dat", "+\r\n\"Walk \x80\",0,-1\r\n+\r\n; Body\x92s,\"\"\r\n"
                                          "\"Body \x80 one\",100,0\r\n+\r\n");
    TMainForm& form = f.Open();
    ASSERT_EQ(form.ItemCombos.size(), 1u);
    EXPECT_EQ(form.ItemCombos[0]->itemText(0), QString::fromUtf8("Body \u20AC one"));
    EXPECT_EQ(form.GroupLabels[0]->text(), QString::fromUtf8("Body\u2019s"));
    EXPECT_EQ(form.cmbAction->itemText(0), QString::fromUtf8("Walk \u20AC"));
}

// Each animation whose body some items of tiledata show has their ids in its tool tip; the
// others, and every entry of a folder without tiledata.mul, have none.
TEST(MainForm, AnimationTipsListTheItemsShowingTheirBody) {
    for (const bool withTable : {true, false}) {
        TViewerFixture f;
        f.Game.Dir().WriteText("pelmora.dat", "+\r\nWalk,0,-1\r\n+\r\n"
                                              "; Body,\"\"\r\n\"Body one\",100,0\r\n"
                                              "; Hat,\"\"\r\n\"Red hat\",300,59\r\nCap,400,60\r\n");
        if (withTable) {
            TTileData table;
            // 64 items reach up to 0x3F, enough for the highest one set here, 0x2A.
            table.Items.resize(64);
            // Both items show body 59, the last field of the red hat's catalogue line, so its tip
            // lists both ids in ascending order with four hex digits.
            table.Items[0x10] = WearableTile("red hat", 6, 59);
            table.Items[0x2A] = WearableTile("red hat", 6, 59);
            WriteTileData(f.Game.Dir() / "tiledata.mul", table);
        }
        TMainForm& form = f.Open();
        ASSERT_TRUE(f.Dialogs.Errors.empty());
        const QVariant tip = form.ItemCombos[1]->itemData(0, Qt::ToolTipRole);
        if (withTable)
            EXPECT_EQ(tip.toString(), "Items 0x0010 0x002A");
        else
            EXPECT_FALSE(tip.isValid());
        EXPECT_FALSE(form.ItemCombos[1]->itemData(1, Qt::ToolTipRole).isValid()) << "body 60";
        EXPECT_FALSE(form.ItemCombos[0]->itemData(0, Qt::ToolTipRole).isValid()) << "body 0";
        EXPECT_EQ(form.ItemCombos[1]->itemText(0), "Red hat");
    }
}
