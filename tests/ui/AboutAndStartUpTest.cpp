/*
 * Tests the About dialog, the program's start and the placing of dialogs. TFakeDialogs records
 * error messages and requests to open links, so the tests read them back instead of meeting real
 * boxes. Showing a modal dialog or running the main window blocks until it closes; the tests
 * therefore queue a zero timer first, and its callback runs inside that event loop and does the
 * closing. The command-line test also changes the process's working folder and puts it back after
 * each case.
 */
#include "FakeDialogs.h"
#include "PlaceGuard.h"
#include "fixture/GameFolder.h"
#include "ui/AboutDlg.h"
#include "ui/Dialogs.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"
#include "ui/StartUp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// The author's line and mail, then the credit's line and home page, in the order the dialog takes
// them.
TAboutTexts Texts() {
    return {"Made by someone", "someone@example.org", "Thanks to a helper",
            "https://example.org/helper"};
}
} // namespace

TEST(AboutDlg, EnterAndEscCloseIt) {
    TFakeDialogs dialogs;
    TAboutDlg about(dialogs, Texts());
    EXPECT_EQ(about.size(), QSize(468, 169));
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.Label1->text(), "Pelmora");
    EXPECT_EQ(about.Label10->text(), "v" PELMORA_VERSION);
    // QRect's right is left plus width minus one, so 456 is the last column inside the label,
    // whatever the length of the version.
    EXPECT_EQ(about.Label10->geometry().right(), 456) << "ends where the design's version ends";
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Queued before exec, which does not return until the dialog closes. The same dialog is
        // run twice, so it must also open again after closing.
        QTimer::singleShot(0, [&] { QTest::keyClick(&about, static_cast<Qt::Key>(key)); });
        about.exec();
        EXPECT_FALSE(about.isVisible()) << key;
    }
}

TEST(AboutDlg, LinksAskTheDesktopToOpenTheirTargetsAndNothingElseChanges) {
    TFakeDialogs dialogs;
    TAboutDlg about(dialogs, Texts());
    about.show();
    for (QLabel* label : {about.Label5, about.Label6, about.Label9})
        QTest::mouseClick(label, Qt::LeftButton);
    // Three clicks give two requests: the label in the middle has no target and adds nothing. The
    // mail target gains its mailto scheme.
    EXPECT_EQ(dialogs.Urls,
              (std::vector<QString>{"mailto:someone@example.org", "https://example.org/helper"}));
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.Label6->text(), "(none at the moment)");
    EXPECT_EQ(about.Label5->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(about.Label9->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(about.Label6->cursor().shape(), Qt::PointingHandCursor) << "no target, no hand";
}

TEST(AboutDlg, AnEmptyAddressIsNoLink) {
    TFakeDialogs dialogs;
    TAboutDlg about(dialogs, {"Made by someone", "", "Thanks to a helper", ""});
    about.show();
    for (QLabel* label : {about.Label5, about.Label6, about.Label9}) {
        EXPECT_EQ(label->text(), "(none at the moment)");
        EXPECT_NE(label->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(label->font().underline());
        QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_TRUE(dialogs.Urls.empty());
}

TEST(AboutDlg, WithoutSettingsItNamesTheProgramItsVersionAndLicence) {
    // The macro is a string literal, so it is wrapped in std::string to compare the text and not
    // two pointers.
    if (std::string(PELMORA_ABOUT_SETTINGS) != "") GTEST_SKIP() << "this build sets its texts";
    const TAboutTexts texts = BuildAboutTexts();
    EXPECT_EQ(texts.AuthorLine,
              "Pelmora " PELMORA_VERSION " is free software under the MIT licence");
    EXPECT_EQ(texts.AuthorEmail, "");
    EXPECT_EQ(texts.CreditHomePage, "");
    for (const QString& text : {texts.AuthorLine, texts.CreditLine})
        EXPECT_FALSE(text.contains("example")) << text.toStdString();
}

TEST(StartUp, OutsideAGameFolderShowsTheMessageAndExitsWithZero) {
    // An entry called uo.cfg is not enough: as a folder it leads to the same refusal as having
    // none.
    for (bool folderNamedConfig : {false, true}) {
        TTempDir dir;
        if (folderNamedConfig) dir.MakeDir("uo.cfg");
        TFakeDialogs dialogs;
        EXPECT_EQ(StartUp(dialogs, dir.Path()), 0);
        ASSERT_EQ(dialogs.Errors.size(), 1u);
        EXPECT_EQ(dialogs.Errors[0].Caption, "Error");
        EXPECT_EQ(dialogs.Errors[0].Text,
                  "You must run the Pelmora from within your UO directory.");
        // Hidden windows are in this list too, so an empty one means that none was left behind,
        // not merely that none is showing.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
}

TEST(StartUp, InAGameFolderRunsTheWindowUntilItClosesAndExitsWithZero) {
    TGameFolder game;
    game.Write();
    game.Dir().WriteText("pelmora.dat", "+\r\nWalk,0,-1\r\n+\r\n;Body,\"\"\r\nBody,100,0\r\n");
    TFakeDialogs dialogs;
    // The list of top-level widgets can hold hidden ones and menus, hence the test for visibility
    // and title before closing.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Pelmora") w->close();
    });
    EXPECT_EQ(StartUp(dialogs, game.Path()), 0);
    EXPECT_TRUE(dialogs.Errors.empty());
}

TEST(AboutDlg, ShowsTheKnightAndTheWindowCarriesTheIcon) {
    TFakeDialogs dialogs;
    TAboutDlg about(dialogs, Texts());
    const QImage picture(QStringLiteral(":/pelmora/about.png"));
    // A picture missing from the resources would load as a null image of size 0 by 0 and fail
    // here.
    EXPECT_EQ(picture.size(), QSize(101, 155));
    EXPECT_LE(picture.colorCount(), 256);
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    const QImage icon(QStringLiteral(":/pelmora/icon.png"));
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LE(icon.colorCount(), 16);
}

TEST(AboutDlg, TheIconAndTheMenuShowItModally) {
    TGameFolder game;
    game.Write();
    game.Dir().WriteText("pelmora.dat", "+\r\nWalk,0,-1\r\n");
    TFakeDialogs dialogs;
    TMainForm form(dialogs, game.Path());
    // Declared after the form and so destroyed first, which takes it off its parent's list of
    // children. In the other order the form would delete an object that lives on the stack.
    TAboutDlg about(dialogs, Texts(), &form);
    form.SetAboutBox(&about);
    int shown = 0;
    // Arms one closing for one opening, so it is called again before the second. The count rises
    // only if the dialog is the active modal widget, while accept runs either way and lets the
    // blocked call return.
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget() == &about) ++shown;
            about.accept();
        });
    };
    closeWhenShown();
    QTest::mouseClick(form.imgIcon, Qt::LeftButton);
    closeWhenShown();
    form.miHelpAbout->trigger();
    EXPECT_EQ(shown, 2);
}

TEST(PlaceDialog, CentresHorizontallyAndPutsTheTopAThirdDownTheFreeHeight) {
    QDialog dialog;
    dialog.resize(300, 120);
    PlaceDialog(dialog, nullptr);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // The free area may not start at 0, for instance beside a task bar, so its origin is added.
    // With 720 free rows the top would lie (720 - 120) / 3 = 200 below that origin.
    EXPECT_EQ(dialog.x(), free.x() + (free.width() - 300) / 2);
    EXPECT_EQ(dialog.y(), free.y() + (free.height() - 120) / 3);
}

// A folder named on the command line that cannot serve is named, with what it lacks; without
// a folder on the command line the working folder is refused with the usual message.
TEST(StartUp, AGameFolderOnTheCommandLineBecomesTheWorkingFolder) {
    // The working folder belongs to the whole process, so it is kept here to be restored for later
    // cases and tests.
    const QString home = QDir::currentPath();
    TGameFolder game;
    game.Write();
    game.Dir().WriteText("pelmora.dat", "+\r\nWalk,0,-1\r\n+\r\n;Body,\"\"\r\nBody,100,0\r\n");
    TTempDir plain;
    plain.WriteText("notes.txt", "");
    // Resolved through links, because the folder reached by a relative name is expected in this
    // full form.
    const QString full = QDir(QString::fromStdString(plain.Path())).canonicalPath();
    const struct {
        const char* name;
        QStringList arguments;
        const char* working; // the working folder at the start, under `plain`; none: home
        QString says;        // empty: the window opens
    } cases[] = {
        {"a game folder", {"pelmora", QString::fromStdString(game.Path())}, nullptr, {}},
        {"a folder without uo.cfg",
         {"pelmora", full},
         nullptr,
         "The folder \"" + full + "\" is not a UO game folder: it holds no uo.cfg."},
        {"a relative name, shown in full",
         {"pelmora", "."},
         "",
         "The folder \"" + full + "\" is not a UO game folder: it holds no uo.cfg."},
        {"no folder at all",
         {"pelmora", full + "/missing"},
         nullptr,
         "The folder \"" + full + "/missing\" does not exist."},
        {"a file",
         {"pelmora", full + "/notes.txt"},
         nullptr,
         "\"" + full + "/notes.txt\" is not a folder."},
        {"no argument outside a game folder",
         {"pelmora"},
         "",
         "You must run the Pelmora from within your UO directory."},
        {"an empty argument",
         {"pelmora", ""},
         nullptr,
         "You must run the Pelmora from within your UO directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing remembered: a start outside a game folder would open the last one.
        TConfigFolder config;
        // This tests the pointer, not the text: an empty string moves into the plain folder
        // itself, while a null pointer leaves the working folder alone.
        if (c.working) QDir::setCurrent(full + c.working);
        TFakeDialogs dialogs;
        QString workingWhileOpen;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == "Pelmora") {
                    // Taken while the window is open, which shows the folder the window itself
                    // works in.
                    workingWhileOpen = QDir::currentPath();
                    w->close();
                }
        });
        EXPECT_EQ(StartUpFromCommandLine(dialogs, c.arguments), 0);
        if (c.says.isEmpty()) {
            EXPECT_TRUE(dialogs.Errors.empty());
            EXPECT_EQ(QDir(workingWhileOpen).canonicalPath(), QDir(c.arguments[1]).canonicalPath());
        } else {
            ASSERT_EQ(dialogs.Errors.size(), 1u);
            EXPECT_EQ(dialogs.Errors[0].Caption, "Error");
            EXPECT_EQ(dialogs.Errors[0].Text, c.says);
        }
        // This must happen before the pass ends: the callback refers to this pass's locals, and
        // left in the queue it could close the next case's window.
        QCoreApplication::processEvents(); // the unused timer of a refused start
        QDir::setCurrent(home);
    }
}
