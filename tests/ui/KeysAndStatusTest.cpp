/*
 * Gives the main form the input a user would give, as key presses, clicks, drops and menu items,
 * and reads the result from its labels, title, timer and picture. Each test has its own
 * TViewerFixture, whose fake dialogs answer from queues filled beforehand and record what was
 * asked. Key tests open the window through OpenActive, since Press aims at the focused control and
 * Qt reports one only in an active window; the others do without that.
 */
#include "ViewerFixture.h"
#include "ui/AboutDlg.h"
#include "ui/StatusText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// The window shown and active, as it is when the user types into it.
TMainForm& OpenActive(TViewerFixture& f) {
    TMainForm& form = f.Open();
    form.show();
    QApplication::setActiveWindow(&form);
    // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which doesn't
    // compile in a function that returns a reference.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return form;
}

// A key as typed: to whichever control has the focus.
void Press(TMainForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Looked up at each press, because an earlier key or click may have moved the focus. With no
    // focused control the form gets the key itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    QTest::keyClick(target, key, modifiers);
}

QString Status(const TMainForm& form) {
    return form.lblFrame->text();
}
} // namespace

TEST(Keys, FileKeysAskForTheirFilesAndAboutAndExitFollow) {
    TViewerFixture f;
    TMainForm& form = OpenActive(f);
    f.Dialogs.FileAnswers = {std::nullopt, std::nullopt, std::nullopt};
    Press(form, Qt::Key_O, Qt::ControlModifier);
    Press(form, Qt::Key_S, Qt::ControlModifier);
    Press(form, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(f.Dialogs.FileRequests.size(), 3u);
    EXPECT_EQ(f.Dialogs.FileRequests[0].Filter, "Pelmora Files (*.plm)");
    EXPECT_EQ(f.Dialogs.FileRequests[1].Filter, "Pelmora Files (*.plm)");
    EXPECT_EQ(f.Dialogs.FileRequests[2].Filter, "Bitmap Files (*.bmp)");

    TAboutDlg about(f.Dialogs, {}, &form);
    form.SetAboutBox(&about);
    bool shown = false;
    // The box is modal, so the F1 press below doesn't return until it is closed. Queued
    // beforehand, the zero timer fires in the box's own event loop, notes that it is up and
    // accepts it; set after the press it would come too late.
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget() == &about;
        about.accept();
    });
    Press(form, Qt::Key_F1);
    EXPECT_TRUE(shown);

    QApplication::setActiveWindow(&form);
    Press(form, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

TEST(Keys, SpaceRunsTheAnimationAndArrowsStepItWhileItStands) {
    TViewerFixture f;
    TMainForm& form = OpenActive(f);
    EXPECT_EQ(Status(form), "Frame 1 of 5");
    const auto frame0 = f.PictureBytes();

    Press(form, Qt::Key_Right);
    EXPECT_EQ(form.Frame(), 1);
    EXPECT_EQ(Status(form), "Frame 2 of 5");
    EXPECT_NE(f.PictureBytes(), frame0);
    Press(form, Qt::Key_Left);
    EXPECT_EQ(Status(form), "Frame 1 of 5");
    EXPECT_EQ(f.PictureBytes(), frame0);
    // From frame 0 a step back wraps to 4, the last of five; the label counts from 1 and shows 5.
    // The run below then starts from 4, not from the beginning.
    Press(form, Qt::Key_Left);
    EXPECT_EQ(Status(form), "Frame 5 of 5") << "back from the first frame is the last";

    Press(form, Qt::Key_Space);
    EXPECT_TRUE(form.timerAnim->isActive());
    EXPECT_TRUE(form.chkAnimate->isChecked());
    EXPECT_EQ(form.Frame(), 4);
    Press(form, Qt::Key_Right);
    EXPECT_EQ(form.Frame(), 4) << "no stepping while it runs";
    Press(form, Qt::Key_Space);
    EXPECT_FALSE(form.timerAnim->isActive());
    EXPECT_FALSE(form.chkAnimate->isChecked());
    EXPECT_EQ(form.Frame(), 0) << "stopped as the switch stops it";

    // A focused push button keeps Space.
    f.Dialogs.ColorAnswers = {std::nullopt};
    // Space clicks the button, which asks for a colour; the single request and the idle timer show
    // that the key didn't start the animation as well.
    form.btnBackground->setFocus();
    Press(form, Qt::Key_Space);
    EXPECT_EQ(f.Dialogs.ColorRequests.size(), 1u);
    EXPECT_FALSE(form.timerAnim->isActive());
}

TEST(Keys, CtrlCCopiesThePictureShown) {
    TViewerFixture f;
    TMainForm& form = OpenActive(f);
    Press(form, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(f.Dialogs.Copied.size(), 1u);
    const QImage& copied = f.Dialogs.Copied[0];
    ASSERT_EQ(copied.size(), QSize(338, 256));
    const TBitmap24& p = form.Picture();
    // The first point is the view's corner. For the second, 338 / 2 - 128 = 41 and 256 / 2 - 128 =
    // 0 give the corner of the 128-pixel canvas centred at x2, and canvas offsets from there are
    // doubled.
    for (const QPoint at : {QPoint(0, 0), QPoint(338 / 2 - 128 + 2 * (kAnchorX - 4),
                                                 256 / 2 - 128 + 2 * (kAnchorY - 1))}) {
        const QColor c = copied.pixelColor(at);
        EXPECT_EQ(RGBColor(c.red(), c.green(), c.blue()), p.Pixel(at.x(), at.y()));
    }
}

TEST(Keys, AClickOnTheViewTakesTheFocusFromTheLists) {
    TViewerFixture f;
    TMainForm& form = OpenActive(f);
    // A list that still had the focus would take Page Down and change its item, so its unchanged
    // index shows that the click moved the focus.
    form.ItemCombos[0]->setFocus();
    QTest::mouseClick(form.imgAnim, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(QApplication::focusWidget(), form.imgAnim);
    Press(form, Qt::Key_PageDown);
    EXPECT_EQ(form.ItemCombos[0]->currentIndex(), 0);
    Press(form, Qt::Key_Right);
    EXPECT_EQ(form.Frame(), 1) << "the window's keys still work";
}

TEST(Status, TheFrameFollowsTheActionsLongestLayer) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    form.chkAnimate->click();
    // Seven direct calls, with no waiting for the timer, bring the counter to 7, and the changes
    // below don't reset it: 7 mod 5 = 2 shows as frame 3, and with three frames 7 mod 3 = 1 shows
    // as frame 2. The mount's two frames don't shorten the cycle.
    for (int i = 0; i < 7; ++i)
        form.timerAnimTimer();
    EXPECT_EQ(Status(form), "Frame 3 of 5") << "the counter runs on past the end";
    TViewerFixture::Pick(form.ItemCombos[0], 1); // the second body has 3 frames
    EXPECT_EQ(Status(form), "Frame 2 of 3");
    TViewerFixture::Pick(form.cmbAction, 1); // the mount's 2 frames under a 3-frame body
    EXPECT_EQ(Status(form), "Frame 2 of 3");
}

TEST(Status, LoadingOrSavingNamesTheFileInTheStatusBarAndTitle) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    EXPECT_EQ(form.windowTitle(), "Pelmora");
    EXPECT_EQ(form.lblFile->text(), "");

    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "knight.plm")};
    form.miFileSaveClick();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("knight.plm \u2014 Pelmora"));
    EXPECT_EQ(form.lblFile->text(), "knight.plm");

    // This line lacks the third field, so its load fails with an error; the answers below then
    // play a failed, a cancelled and a good load in that order.
    f.Game.Dir().WriteText("bad.plm", "Body,\"Body two\"\r\n");
    f.Game.Dir().WriteText("two.PLM", "Body,\"Body two\",0\r\n");
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "bad.plm"), std::nullopt,
                             QString::fromStdString(f.Game.Dir() / "two.PLM")};
    form.miFileLoadClick();
    form.miFileLoadClick();
    EXPECT_EQ(form.CharacterName(), "knight.plm") << "a failed or cancelled load names nothing";
    form.miFileLoadClick();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("two.PLM \u2014 Pelmora"));
    EXPECT_EQ(form.lblFile->text(), "two.PLM");

    // A save that cannot be written keeps the name.
    f.Dialogs.FileAnswers = {QString::fromStdString(f.Game.Dir() / "no/x.plm")};
    form.miFileSaveClick();
    // One error is from bad.plm and one from this save into a folder that doesn't exist; the
    // cancelled load reports none.
    EXPECT_EQ(f.Dialogs.Errors.size(), 2u);
    EXPECT_EQ(form.lblFile->text(), "two.PLM");
}

TEST(Drop, ACharacterFileDroppedOnTheWindowLoadsAsTheMenuLoadsIt) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    f.Game.Dir().WriteText("hat.plm", "Hat,\"Red, hat\",65280\r\n");
    f.Game.Dir().WriteText("hat.txt.bak", "");
    // Acts as Qt does with a drag: the drop follows only if the window accepted the enter event,
    // and the result tells whether it did. sendEvent returns after delivery, so the data may live
    // on the stack.
    const auto dropped = [&](const std::string& name) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.Game.Dir() / name))});
        QDragEnterEvent enter(QPoint(400, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(400, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drop);
        return true;
    };
    EXPECT_FALSE(dropped("hat.txt.bak"));
    EXPECT_EQ(form.ItemCombos[1]->currentText(), "none");
    const auto before = f.PictureBytes();
    EXPECT_TRUE(dropped("hat.plm"));
    EXPECT_EQ(form.ItemCombos[1]->currentText(), "Red, hat");
    EXPECT_EQ(form.ColorCombos[1]->currentIndex(), 2);
    EXPECT_NE(f.PictureBytes(), before);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("hat.plm \u2014 Pelmora"));
    EXPECT_TRUE(f.Dialogs.FileRequests.empty());
    EXPECT_TRUE(f.Dialogs.Errors.empty());
}

TEST(Pace, TheViewMenuSetsTheTimerAndChecksOneChoice) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // Normal comes last, after Fast has set 75, so its 150 must come from the item and not from
    // the interval the form started with.
    const struct {
        QAction* item;
        int interval;
    } choices[] = {{form.miViewSlow, 300}, {form.miViewFast, 75}, {form.miViewNormal, 150}};
    for (const auto& c : choices) {
        c.item->trigger();
        EXPECT_EQ(form.timerAnim->interval(), c.interval);
        for (QAction* item : {form.miViewSlow, form.miViewNormal, form.miViewFast})
            EXPECT_EQ(item->isChecked(), item == c.item) << c.interval;
    }
    form.miViewSlow->trigger();
    form.chkAnimate->click();
    EXPECT_EQ(form.timerAnim->interval(), 300) << "the pace lasts through starting";
}

TEST(Tints, SwatchesTellTheirRedGreenAndBlue) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    TColorCombo* hat = form.ColorCombos[1]; // "", 255, 65280, "..."
    // The lowest byte of a tint is red and the next green: 255 is 0x0000FF and 65280 is 0x00FF00.
    // The blank entry and "..." hold no colour, so they carry no tip.
    EXPECT_EQ(hat->itemData(1, Qt::ToolTipRole).toString(), "Red 255, green 0, blue 0");
    EXPECT_EQ(hat->itemData(2, Qt::ToolTipRole).toString(), "Red 0, green 255, blue 0");
    EXPECT_FALSE(hat->itemData(0, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(hat->itemData(3, Qt::ToolTipRole).isValid());
    EXPECT_EQ(hat->toolTip(), "");
    TViewerFixture::Pick(hat, 2);
    EXPECT_EQ(hat->toolTip(), "Red 0, green 255, blue 0") << "the closed list tells its swatch";
}

TEST(Status, ADamagedAnimationFileIsToldInTheStatusBarAndTheViewStillOpens) {
    TViewerFixture f;
    f.Game.Write();
    // Cut after the game is written and before the form is made, hence no Open here: the form must
    // find the file already short.
    std::filesystem::resize_file(f.Game.Dir() / "anim.mul", 134);
    f.Form = std::make_unique<TMainForm>(f.Dialogs, f.Game.Path());
    EXPECT_EQ(f.Form->StatusBar1->currentMessage(), "") << "told once the view is shown";
    f.Form->show();
    // Waits at most 50 rounds of up to 20 ms, about a second, and stops as soon as the message is
    // there.
    for (int i = 0; i < 50 && f.Form->StatusBar1->currentMessage().isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString told = f.Form->StatusBar1->currentMessage();
    EXPECT_TRUE(told.startsWith("anim.mul is damaged: 134 bytes where its index expects "))
        << told.toStdString();
    EXPECT_TRUE(f.Form->miFileSave->isEnabled());
}
