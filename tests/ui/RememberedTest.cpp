/*
 * Checks what the viewer keeps from one run to the next, first by writing and reading the settings
 * directly and then through whole starts from the command line. Each test first makes a
 * TConfigFolder, which points the settings at an empty folder and at the end puts back the
 * variable and the working folder that a start changes. RunViewer opens the window, lets the test
 * look at it or change it, and closes it, after which the settings file is read again.
 * WriteRemembered takes the state before and after a run and writes just the difference.
 */
#include "ui/Remembered.h"
#include "PlaceGuard.h"
#include "ViewerFixture.h"
#include "ui/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

TRemembered Everything() {
    TRemembered r;
    r.Folder = "/games/uo";
    r.Catalogue = "/games/uo/monsters.dat";
    r.RecentFolders = {"/games/uo", "/games/old"};
    r.RecentCatalogues = {"/games/uo/monsters.dat"};
    r.RecentCharacters = {"/home/me/knight.plm", "/home/me/mage.plm"};
    r.PaceMs = 300;
    r.Scale = "x4";
    r.Background = 0x123456;
    // The length is given because the data is binary: two control bytes and eight letters make 10.
    // They have to come back from the text file unchanged.
    r.Geometry = QByteArray("\x01\x02geometry", 10);
    return r;
}

// A file that cannot be opened gives empty bytes, so a test comparing two readings must first make
// sure that one of them is not empty.
QByteArray FileBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts the viewer from the command line; while its window is up, `inWindow` sees it and
// may change it before it closes.
void RunViewer(const QStringList& arguments, const std::function<void(TMainForm&)>& inWindow) {
    TFakeDialogs dialogs;
    bool seen = false;
    // Queued before the start, this runs once the start's event loop turns, when the window is up.
    // The start returns only after the window has closed, so the locals captured by reference are
    // still alive.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TMainForm*>(w); form && form->isVisible()) {
                seen = true;
                // Placed and active first, as a window manager leaves it.
                QCoreApplication::processEvents();
                inWindow(*form);
                QCoreApplication::processEvents();
                form->close();
            }
    });
    EXPECT_EQ(StartUpFromCommandLine(dialogs, arguments), 0);
    // Without this check a run whose window was never found would pass without a single look at
    // it.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialogs.Errors.empty());
}

} // namespace

TEST(Remembered, WhatChangedIsWrittenToTheConfigurationFolderAndReadBack) {
    TConfigFolder config;
    EXPECT_TRUE(SettingsFileName().startsWith(Q(config.Dir.Path()) + "/"));
    EXPECT_EQ(ReadRemembered(), TRemembered{});
    WriteRemembered({}, {});
    EXPECT_FALSE(QFile::exists(SettingsFileName())); // nothing changed: no file

    WriteRemembered({}, Everything());
    EXPECT_EQ(ReadRemembered(), Everything());

    // A run started without them (--fresh) that opened one folder and changed the pace keeps
    // the rest as the file holds it.
    TRemembered fresh, after;
    after.PaceMs = 75;
    AddRecent(after.RecentFolders, "/games/new");
    WriteRemembered(fresh, after);
    TRemembered expected = Everything();
    expected.PaceMs = 75;
    // The recent lists are merged rather than replaced: the new folder goes in front of the two
    // that the file already holds.
    expected.RecentFolders = {"/games/new", "/games/uo", "/games/old"};
    EXPECT_EQ(ReadRemembered(), expected);
}

TEST(Remembered, RecentListsKeepEachEntryOnceNewestFirstAndValuesOutOfRangeAreLeftOut) {
    // The list holds eight. After 0 to 11 it reads 11 down to 4; adding "9" again moves it to the
    // front instead of repeating it, and the empty name is ignored.
    QStringList list;
    for (int i = 0; i < 12; ++i)
        AddRecent(list, QString::number(i));
    AddRecent(list, "9");
    AddRecent(list, "");
    EXPECT_EQ(list, (QStringList{"9", "11", "10", "8", "7", "6", "5", "4"}));

    TConfigFolder config;
    WriteRemembered({}, Everything());
    {
        // The inner block ends the QSettings object, whose destructor writes its values out before
        // ReadRemembered opens the file.
        QSettings raw(SettingsFileName(), QSettings::IniFormat);
        raw.setValue("View/PaceMs", 0);
        raw.setValue("View/Background", "blue");
        raw.setValue("Recent/Folders", QStringList{"/a", "", "/a", "/b"});
    }
    const TRemembered read = ReadRemembered();
    // A bad value counts as not remembered and leaves the others alone; in a list, just the empty
    // and repeated entries go.
    EXPECT_FALSE(read.PaceMs);
    EXPECT_FALSE(read.Background);
    EXPECT_EQ(read.RecentFolders, (QStringList{"/a", "/b"}));
    EXPECT_EQ(read.Scale, "x4");
}

TEST(Remembered, TheStartPutsThemBackFreshLeavesThemAndOnlyAChangeIsWritten) {
    TConfigFolder config;
    TViewerFixture f;
    f.Game.Write();
    TRemembered stored;
    stored.Folder = Q(f.Game.Path());
    stored.RecentFolders = {stored.Folder};
    stored.PaceMs = 300;
    stored.Scale = "x4";
    stored.Background = 0x123456;
    WriteRemembered({}, stored);
    const QByteArray before = FileBytes(SettingsFileName());
    ASSERT_FALSE(before.isEmpty());
    // The first argument is the program's name, as in argv, so the folder comes second.
    const QStringList start{"pelmora", Q(f.Game.Path())};

    RunViewer(start, [](TMainForm& form) {
        EXPECT_EQ(form.Pace(), 300);
        EXPECT_EQ(form.cmbScale->currentText(), "x4");
        EXPECT_EQ(form.Background(), 0x123456);
    });
    // A run that changes nothing must leave the file as it was, byte for byte; even the window's
    // geometry is not added.
    EXPECT_EQ(FileBytes(SettingsFileName()), before);

    // The switch has to work on either side of the folder.
    for (const QStringList& fresh : {QStringList{"pelmora", "--fresh", Q(f.Game.Path())},
                                     QStringList{"pelmora", Q(f.Game.Path()), "--fresh"}})
        RunViewer(fresh, [](TMainForm& form) {
            EXPECT_EQ(form.Pace(), 150);
            EXPECT_EQ(form.cmbScale->currentText(), "x2");
            EXPECT_EQ(form.Background(), 0);
        });
    EXPECT_EQ(FileBytes(SettingsFileName()), before);

    // Started outside a game folder: the folder last opened; a change is written at the end.
    TTempDir plain;
    QDir::setCurrent(Q(plain.Path()));
    RunViewer({"pelmora"}, [&](TMainForm& form) {
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir::current().canonicalPath(), QDir(Q(f.Game.Path())).canonicalPath());
        EXPECT_TRUE(form.Ready());
        form.miViewFast->trigger();
        form.resize(form.width() + 90, form.height() + 40);
        EXPECT_EQ(FileBytes(SettingsFileName()), before); // not before the end
    });
    const TRemembered written = ReadRemembered();
    EXPECT_EQ(written.PaceMs, 75);
    EXPECT_FALSE(written.Geometry.isEmpty());
    TRemembered expected = stored;
    expected.PaceMs = 75;
    // The geometry is an opaque block of bytes, so it is taken as written; its effect is checked
    // below, where the window must come back 90 by 40 larger than a fresh one.
    expected.Geometry = written.Geometry;
    EXPECT_EQ(written, expected);
    QSize size;
    RunViewer(start, [&](TMainForm& form) { size = form.size(); });
    QSize fresh;
    RunViewer({"pelmora", "--fresh", Q(f.Game.Path())},
              [&](TMainForm& form) { fresh = form.size(); });
    EXPECT_EQ(size, fresh + QSize(90, 40));
}

TEST(Remembered, AFolderGivenOnTheCommandLineIsTheOneAPlainStartReturnsTo) {
    TConfigFolder config;
    TViewerFixture f;
    f.Game.Write();
    const QString game = QDir(Q(f.Game.Path())).absolutePath();
    RunViewer({"pelmora", Q(f.Game.Path())}, [](TMainForm& form) { EXPECT_TRUE(form.Ready()); });
    const TRemembered written = ReadRemembered();
    EXPECT_EQ(written.Folder, game);
    EXPECT_EQ(written.RecentFolders, QStringList{game});

    TTempDir plain;
    QDir::setCurrent(Q(plain.Path()));
    RunViewer({"pelmora"}, [&](TMainForm& form) {
        EXPECT_TRUE(form.Ready());
        EXPECT_EQ(QDir::current().canonicalPath(), QDir(game).canonicalPath());
    });

    // A folder whose window never got going (no catalogue, none made) is not remembered.
    TViewerFixture other;
    other.Game.Write();
    QFile::remove(Q(other.Game.Path() + "/pelmora.dat"));
    TFakeDialogs dialogs;
    // RunViewer does not fit here, as it expects a start without error boxes.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TMainForm*>(w); form && form->isVisible()) form->close();
    });
    StartUpFromCommandLine(dialogs, {"pelmora", Q(other.Game.Path())});
    EXPECT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(ReadRemembered().Folder, game);
}

// A settings file that is no regular file (a named pipe no one writes, a folder) is read as no
// file: the window does not wait in its open.
TEST(Remembered, ASettingsFileThatIsNoRegularFileIsNone) {
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a named pipe",
         [](const QString& path) { ASSERT_EQ(mkfifo(path.toUtf8().constData(), 0600), 0); }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
    };
    for (const auto& c : cases) {
        TConfigFolder config;
        // The configuration folder starts empty and mkfifo makes no parent folders, so the place
        // for the settings file has to be made first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFileName()).absolutePath()));
        c.make(SettingsFileName());
        EXPECT_EQ(ReadRemembered(), TRemembered{}) << c.name;
    }
}
