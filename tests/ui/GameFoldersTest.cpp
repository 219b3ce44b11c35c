/*
 * Checks how the viewer moves between game folders, catalogues and character files, including
 * making a missing pelmora.dat once the user agrees. A menu command or a direct call on the window
 * reaches the TViewer, which puts a new window in place of the old one and notes the choice in a
 * TRemembered. The dialogs are fakes that hand out prepared answers and record what was asked, so
 * answers must be set before the command is triggered. The current directory is shared by the
 * whole process and decides which folder Start opens, so tests set it just before that call.
 */
#include "CatalogueCommand.h"
#include "DemoFolder.h"
#include "PlaceGuard.h"
#include "ViewerFixture.h"
#include "ui/Remembered.h"
#include "ui/Viewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {

// Runs the event loop until `done` or two seconds have passed.
template <class F> bool RunUntil(F done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more because the last round of events may have met the condition just as the time
    // ran out. False therefore means it still does not hold.
    return done();
}

std::vector<std::string> GroupNames(const TMainForm& form) {
    std::vector<std::string> names;
    for (const auto& group : form.Catalogue().Groups)
        names.push_back(group.Name);
    return names;
}

// What pelmora-catalogue writes for the folder, read back from a copy written elsewhere.
std::string CommandCatalogue(const std::string& game) {
    TTempDir out;
    std::ostringstream o, e;
    // A failing command reports its error text in the calling test, but EXPECT does not stop here,
    // so the file is read all the same.
    EXPECT_EQ(RunCatalogueCommand({"--game", game, "-o", out / "made.dat"}, o, e), 0) << e.str();
    return out.ReadText("made.dat");
}

} // namespace

TEST(GameFolders, OpenGameFolderMakesThePackedFoldersCatalogueAndOpensIt) {
    TPlaceGuard guard;
    TViewerFixture f;
    f.Game.Write();
    TTempDir packed;
    WriteDemoFolder(packed.Path(), TDemoLayout::Packed);
    // Without this the offer to make a catalogue would have no cause, and the checks below would
    // prove nothing.
    ASSERT_FALSE(packed.Exists("pelmora.dat"));
    TRemembered remembered;
    TViewer viewer(f.Dialogs, remembered);
    QDir::setCurrent(Q(f.Game.Path()));
    TMainForm& first = viewer.Start({});
    ASSERT_TRUE(first.Ready());
    // `first` is a plain reference and cannot tell when its window is destroyed. The QPointer
    // becomes null at that moment, which the check after the deferred delete relies on.
    QPointer<TMainForm> shown(&first);

    // Declined: nothing is written and the window stays.
    f.Dialogs.FolderAnswers = {Q(packed.Path())};
    f.Dialogs.MakeCatalogueAnswers = {false};
    first.miFileOpenFolder->trigger();
    EXPECT_EQ(f.Dialogs.MakeCatalogueOffers, QStringList{Q(packed.Path())});
    EXPECT_EQ(viewer.Window(), &first);
    EXPECT_FALSE(packed.Exists("pelmora.dat"));
    EXPECT_TRUE(remembered.RecentFolders.isEmpty());

    f.Dialogs.FolderAnswers = {Q(packed.Path())};
    f.Dialogs.MakeCatalogueAnswers = {true};
    first.miFileOpenFolder->trigger();
    ASSERT_TRUE(packed.Exists("pelmora.dat"));
    // The expected text comes from running the command on the same folder, so the window and the
    // command line are held to one and the same catalogue.
    EXPECT_EQ(packed.ReadText("pelmora.dat"), CommandCatalogue(packed.Path()));
    EXPECT_EQ(f.Dialogs.ProgressTexts, QStringList{"Making the catalogue..."});
    // The steps must reach the announced total, and a total above 1 shows that progress was told
    // in parts and not as one jump.
    EXPECT_EQ(f.Dialogs.ProgressSteps, f.Dialogs.ProgressTotal);
    EXPECT_GT(f.Dialogs.ProgressTotal, 1);
    EXPECT_TRUE(f.Dialogs.Errors.empty());

    // Opening a folder replaces the window and does not reload it. From here on `first` serves
    // only for its address and must not be used as a window.
    TMainForm* now = viewer.Window();
    ASSERT_NE(now, &first);
    EXPECT_TRUE(now->Ready());
    EXPECT_TRUE(now->isVisible());
    EXPECT_EQ(GroupNames(*now).front(), "Body");
    EXPECT_EQ(now->ItemCombos[0]->currentText(), "Man");
    EXPECT_EQ(now->cmbAction->count(), 35);
    // Both sides are resolved because a temporary folder may be reached through a symbolic link,
    // which the current directory would report by its real path.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(Q(packed.Path())).canonicalPath());
    EXPECT_EQ(remembered.Folder, Q(packed.Path()));
    EXPECT_EQ(remembered.RecentFolders, QStringList{Q(packed.Path())});
    // The sample character of the folder dresses the figure from the made catalogue.
    f.Dialogs.FileAnswers = {Q(packed / "demo.plm")};
    now->miFileLoadClick();
    EXPECT_EQ(now->ItemCombos[8]->currentText(), "Feathered cap");
    EXPECT_EQ(remembered.RecentCharacters, QStringList{Q(packed / "demo.plm")});
    // The old window goes once the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());

    // A folder with a catalogue opens at once; one without uo.cfg is refused by name.
    f.Dialogs.FolderAnswers = {Q(f.Game.Path())};
    now->miFileOpenFolder->trigger();
    // Still the two offers from before, one declined and one accepted: a folder that has its
    // catalogue raises no question.
    EXPECT_EQ(f.Dialogs.MakeCatalogueOffers.size(), 2u);
    ASSERT_NE(viewer.Window(), now);
    EXPECT_EQ(viewer.Window()->ItemCombos[0]->currentText(), "Body one");
    // The newest folder comes first, and the packed one moves down to second place.
    EXPECT_EQ(remembered.RecentFolders, (QStringList{Q(f.Game.Path()), Q(packed.Path())}));
    TTempDir plain;
    viewer.Window()->OpenGameFolder(Q(plain.Path()));
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(f.Dialogs.Errors[0].Text, "The folder \"" + Q(plain.Path()) +
                                            "\" is not a UO game folder: it holds no uo.cfg.");
}

TEST(GameFolders, AtTheStartTheOfferFollowsTheFailureBoxByItself) {
    // `accept` is the answer and also the expected result: the file exists, the window is replaced
    // and the new one is ready only after a yes.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "declined");
        TPlaceGuard guard;
        TTempDir packed;
        WriteDemoFolder(packed.Path(), TDemoLayout::Packed);
        TFakeDialogs dialogs;
        dialogs.MakeCatalogueAnswers = {accept};
        TRemembered remembered;
        TViewer viewer(dialogs, remembered);
        // Start is given no arguments below, so the current directory makes this folder, which has
        // no catalogue, the one that is opened.
        QDir::setCurrent(Q(packed.Path()));
        TMainForm& first = viewer.Start({});
        // The failure is told inside Start itself, while the offer waits for the event loop. That
        // is why RunUntil has to turn the loop before the offer can be seen.
        ASSERT_EQ(dialogs.Errors.size(), 1u);
        EXPECT_EQ(dialogs.Errors[0].Text, "Cannot open file pelmora.dat.");
        EXPECT_TRUE(dialogs.MakeCatalogueOffers.empty()); // not before the window shows
        ASSERT_TRUE(RunUntil([&] { return !dialogs.MakeCatalogueOffers.empty(); }));
        EXPECT_EQ(dialogs.MakeCatalogueOffers, QStringList{QDir(Q(packed.Path())).absolutePath()});
        EXPECT_EQ(packed.Exists("pelmora.dat"), accept);
        // Only the address of `first` is compared, since the window behind it may already be gone
        // after a yes.
        EXPECT_EQ(viewer.Window() != &first, accept);
        EXPECT_EQ(viewer.Window()->Ready(), accept);
        EXPECT_EQ(dialogs.Errors.size(), 1u);
        // The empty window's lists were never chosen: the made catalogue's view starts as usual.
        if (accept) EXPECT_EQ(viewer.Window()->cmbScale->currentText(), "x2");
        // The window's own commands lead out of the empty window.
        EXPECT_TRUE(viewer.Window()->miFileOpenFolder->isEnabled());
        EXPECT_TRUE(viewer.Window()->miFileOpenCatalogue->isEnabled());
    }
}

// A folder this user may not write into: read-only by its mode, or for a user who may write
// anywhere, immutable (where the file system has the flag). Put back when it goes.
struct TReadOnlyFolder {
    // Mode 0555 is enough for an ordinary user. Root passes mode checks, so the folder is still
    // writable for it and the immutable flag is tried as well. Neither step reports failure: the
    // caller has to ask Writable() afterwards.
    explicit TReadOnlyFolder(const std::string& path) : Path(path) {
        ::chmod(Path.c_str(), 0555);
        if (Writable()) SetImmutable(true);
    }
    // The flag must go first, because the system refuses a change of mode on an immutable folder.
    // In the other order the folder would stay at 0555.
    ~TReadOnlyFolder() {
        SetImmutable(false);
        ::chmod(Path.c_str(), 0755);
    }
    // Asks the system and does not read the mode bits, so the answer holds for root as well and
    // takes the immutable flag into account.
    bool Writable() const { return ::access(Path.c_str(), W_OK) == 0; }
    // Does nothing when the folder cannot be opened or the file system has no such flags.
    void SetImmutable(bool on) {
        // A folder can only be opened for reading, and that is enough for the flag calls.
        const int fd = ::open(Path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Starts from the flags just read and changes this one bit, so the folder's other
            // flags survive.
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    std::string Path;
};

TEST(GameFolders, AFolderThatCannotBeWrittenIsToldAndNothingOffered) {
    TPlaceGuard guard;
    TTempDir packed;
    // The folder has to be filled before TReadOnlyFolder closes it.
    WriteDemoFolder(packed.Path(), TDemoLayout::Packed);
    TViewerFixture f;
    TMainForm& form = f.Open();
    TRemembered remembered;
    TViewer viewer(f.Dialogs, remembered);
    // This window was opened by the fixture and not by the viewer, so it must be told whom to ask
    // for another one. It is also why viewer.Window() is still null at the end.
    form.SetKeeper(&viewer);
    // A yes lies ready, so an offer made by mistake would be accepted and would show up in the
    // checks below.
    f.Dialogs.MakeCatalogueAnswers = {true};
    {
        // The inner scope opens the folder again before the checks and before TTempDir's turn to
        // be destroyed. Leaving through GTEST_SKIP runs the destructor too.
        TReadOnlyFolder readOnly(packed.Path());
        if (readOnly.Writable()) GTEST_SKIP() << "no folder here is closed to this user";
        form.OpenGameFolder(Q(packed.Path()));
    }
    EXPECT_TRUE(f.Dialogs.MakeCatalogueOffers.empty());
    ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
    EXPECT_EQ(f.Dialogs.Errors[0].Text,
              "The game folder \"" + Q(packed.Path()) +
                  "\" has no catalogue (pelmora.dat), and it cannot be made there: the folder "
                  "cannot be written to.");
    EXPECT_FALSE(packed.Exists("pelmora.dat"));
    EXPECT_EQ(viewer.Window(), nullptr); // nothing opened
}

TEST(GameFolders, OpenCatalogueShowsAnotherCatalogueWithItsColourFilesAndNamesIt) {
    TPlaceGuard guard;
    TViewerFixture f;
    f.Game.Write();
    TTempDir other;
    // The catalogue has sections divided by "+": first the action, then the group line, which
    // names the colour file, with its two items.
    other.WriteText("monsters.dat", "+\r\nStand,0,-1\r\n+\r\n; Creature, tones.txt\r\n"
                                    "Beast,200,0\r\nBrute,100,0\r\n+\r\n");
    other.WriteText("tones.txt", "colours\r\n(255,0,0)\r\n(0,0,0)\r\n(0,255,0)\r\n");
    TRemembered remembered;
    TViewer viewer(f.Dialogs, remembered);
    QDir::setCurrent(Q(f.Game.Path()));
    TMainForm& first = viewer.Start({});
    // Copied and not referenced, because the window that owns the list is replaced before the list
    // is compared with Creature's colours.
    const TStrings hatColors = first.Catalogue().Groups[1].Colors;
    EXPECT_EQ(first.windowTitle(), "Pelmora");

    f.Dialogs.FileAnswers = {Q(other / "monsters.dat")};
    first.miFileOpenCatalogue->trigger();
    ASSERT_EQ(f.Dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(f.Dialogs.FileRequests[0].Filter, "Catalogues (*.dat)");
    TMainForm* now = viewer.Window();
    ASSERT_NE(now, &first);
    EXPECT_TRUE(f.Dialogs.Errors.empty());
    EXPECT_EQ(GroupNames(*now), std::vector<std::string>{"Creature"});
    EXPECT_EQ(now->Catalogue().Groups[0].Colors, hatColors);
    EXPECT_EQ(now->ItemCombos[0]->currentText(), "Beast");
    EXPECT_EQ(now->windowTitle(), "monsters.dat \u2014 Pelmora");
    // Another catalogue does not mean another game folder: the current directory stays where it
    // was, although monsters.dat lies elsewhere.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(Q(f.Game.Path())).canonicalPath());
    EXPECT_EQ(remembered.Catalogue, Q(other / "monsters.dat"));
    EXPECT_EQ(remembered.RecentCatalogues, QStringList{Q(other / "monsters.dat")});

    // The folder's own pelmora.dat is no other catalogue.
    now->OpenCatalogue(Q(f.Game.Dir() / "pelmora.dat"));
    // The title loses its file name again, so opening the folder's own catalogue by path ends in
    // the same state as a plain start.
    EXPECT_EQ(viewer.Window()->windowTitle(), "Pelmora");
    EXPECT_EQ(viewer.Window()->CatalogueFile(), "");
    EXPECT_EQ(remembered.Catalogue, "");
}

TEST(GameFolders, ACharacterFileWhoseLinesMatchNothingIsToldInTheStatusBar) {
    TViewerFixture f;
    TMainForm& form = f.Open();
    // The wording depends on the count. Both lines of other.plm fail, so it says "No line"; in
    // mixed.plm the hat is found and only the robe fails, so it says 1 of the 2.
    const struct {
        const char* name;
        const char* lines;
        QString says;
    } cases[] = {
        {"other.plm", "Robe,Robe,255\r\nShoes,Boots,0\r\n",
         "No line of other.plm matches anything in pelmora.dat."},
        {"mixed.plm", "Hat,\"Red, hat\",255\r\nRobe,Robe,0\r\n",
         "1 of the 2 lines of mixed.plm match nothing in pelmora.dat."},
        {"fits.plm", "Hat,\"Red, hat\",255\r\n", ""},
        {"empty.plm", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One window serves all rows, so the message is cleared lest the text of the row before
        // pass for this one's.
        form.StatusBar1->clearMessage();
        f.Game.Dir().WriteText(c.name, c.lines);
        form.LoadCharacterFile(Q(f.Game.Dir() / c.name));
        // Lines that match nothing are no error: the status bar tells of them and no box opens.
        EXPECT_TRUE(f.Dialogs.Errors.empty());
        EXPECT_EQ(form.StatusBar1->currentMessage(), c.says);
    }
}

TEST(GameFolders, TheRecentListsOpenTheirEntriesAndUnsavedChangesAreAskedAboutFirst) {
    TPlaceGuard guard;
    TViewerFixture f;
    f.Game.Write();
    TTempDir other;
    other.WriteText("monsters.dat", "+\r\nStand,0,-1\r\n+\r\n; Creature,\"\"\r\nBeast,200,0\r\n");
    f.Game.Dir().WriteText("me.plm", "Hat,\"Red, hat\",255\r\n");
    TRemembered remembered;
    // gone.dat is never written, yet it is expected in the menu below: the list shows what is
    // remembered without looking for the file.
    remembered.RecentCatalogues = {Q(other / "monsters.dat"), Q(other / "gone.dat")};
    remembered.RecentCharacters = {Q(f.Game.Dir() / "me.plm")};
    TViewer viewer(f.Dialogs, remembered);
    QDir::setCurrent(Q(f.Game.Path()));
    TMainForm& first = viewer.Start({});
    // The recent menus are filled when they are about to show. Sending the signal by hand does
    // what opening the menu would; without it the actions would not reflect the remembered lists.
    const auto entries = [](QMenu* menu) {
        emit menu->aboutToShow();
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << a->text();
        return captions;
    };
    EXPECT_EQ(entries(first.mnuRecentFolders), QStringList{"(none)"});
    EXPECT_EQ(entries(first.mnuRecentCatalogues),
              (QStringList{"&1 " + Q(other / "monsters.dat"), "&2 " + Q(other / "gone.dat")}));

    // The outfit changed: the question comes before anything opens, and Cancel keeps it all.
    TViewerFixture::Pick(first.ItemCombos[1], 0);
    ASSERT_TRUE(first.Modified());
    // The action exists because entries() filled this menu above.
    first.mnuRecentCatalogues->actions()[0]->trigger();
    first.miFileOpenFolder->trigger();
    EXPECT_EQ(f.Dialogs.UnsavedQuestions,
              (std::vector<QString>{"opening another catalogue", "opening another game folder"}));
    // The question about changes comes even before the folder dialog, so after Cancel no folder
    // was asked for.
    EXPECT_TRUE(f.Dialogs.FolderRequests.isEmpty());
    EXPECT_EQ(viewer.Window(), &first);

    f.Dialogs.UnsavedAnswers = {TUnsavedAnswer::Discard};
    first.mnuRecentCatalogues->actions()[0]->trigger();
    TMainForm* now = viewer.Window();
    ASSERT_NE(now, &first);
    EXPECT_EQ(now->ItemCombos[0]->currentText(), "Beast");
    // Two questions were cancelled before, and this one was answered with Discard.
    EXPECT_EQ(f.Dialogs.UnsavedQuestions.size(), 3u);

    // A recent character file loads as Load Character does (here into another catalogue,
    // where its line names nothing).
    emit now->mnuRecentCharacters->aboutToShow();
    // This is the new window's own menu, with nothing filled by the earlier calls on `first`,
    // hence the signal sent just before.
    now->mnuRecentCharacters->actions()[0]->trigger();
    EXPECT_EQ(now->CharacterName(), "me.plm");
    EXPECT_EQ(now->StatusBar1->currentMessage(),
              "No line of me.plm matches anything in monsters.dat.");
}
