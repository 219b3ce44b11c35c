/*
 * Lets the user switch game folder, catalogue or character from the File menu and its recent
 * lists, and carries view settings to and from TRemembered. Folder and catalogue openings end in
 * FKeeper->OpenPlace, while characters go through LoadCharacterFile. Unsaved changes are settled
 * once on each route: the click handlers and the recent entries ask through MayDropChanges, and
 * the methods ending in Asked rely on that having been done. Without an FKeeper the recent lists
 * are empty and OpenPlace is not called.
 */
#include "catalogue/Catalogue.h"
#include "ui/CatalogueOffer.h"
#include "ui/MainForm.h"
#include "ui/Remembered.h"
#include "ui/StartUp.h"
#include "ui/WindowKeeper.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

namespace pelmora {

namespace {
// A path in full, so a recent list names each file once.
QString Full(const QString& path) {
    // Relative paths are resolved against the current directory and cleaned as text: in /games,
    // "x/../old" becomes /games/old. Symbolic links are not followed, so two routes to one file
    // remain two entries.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

// miFileLoad must already be in the menu, as the new items are inserted before it and appear in
// the order of these calls. The recent characters are appended instead, so they follow it directly
// only while it is still the last item.
void TMainForm::BuildFolderMenu(QMenu* file) {
    // Before "Load Character", which is the menu's first item so far.
    miFileOpenFolder = new QAction(QStringLiteral("Open &Game Folder..."), file);
    miFileOpenFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    mnuRecentFolders = new QMenu(QStringLiteral("Recent Game &Folders"), file);
    miFileOpenCatalogue = new QAction(QStringLiteral("Open &Catalogue..."), file);
    mnuRecentCatalogues = new QMenu(QStringLiteral("Recent Catalo&gues"), file);
    file->insertAction(miFileLoad, miFileOpenFolder);
    file->insertMenu(miFileLoad, mnuRecentFolders);
    file->insertAction(miFileLoad, miFileOpenCatalogue);
    file->insertMenu(miFileLoad, mnuRecentCatalogues);
    file->insertSeparator(miFileLoad);
    // Right after "Load Character", and there exactly when it is.
    mnuRecentCharacters = file->addMenu(QStringLiteral("&Recent Characters"));
    mnuRecentCharacters->setEnabled(miFileLoad->isEnabled());
    // QAction emits changed for other properties as well; copying the enabled state again then
    // does no harm.
    connect(miFileLoad, &QAction::changed, this,
            [this] { mnuRecentCharacters->setEnabled(miFileLoad->isEnabled()); });
    connect(miFileOpenFolder, &QAction::triggered, this, [this] { miFileOpenFolderClick(); });
    connect(miFileOpenCatalogue, &QAction::triggered, this, [this] { miFileOpenCatalogueClick(); });
    FollowRecent(mnuRecentFolders, &TRemembered::RecentFolders, &TMainForm::OpenGameFolder);
    FollowRecent(mnuRecentCatalogues, &TRemembered::RecentCatalogues, &TMainForm::OpenCatalogue);
    FollowRecent(mnuRecentCharacters, &TRemembered::RecentCharacters,
                 &TMainForm::OpenRecentCharacter);
}

// Fills the menu anew each time it is about to open, so it needs no update when the list changes.
// The two member pointers select which list is read and which method an entry calls.
void TMainForm::FollowRecent(QMenu* menu, QStringList TRemembered::*list,
                             void (TMainForm::*open)(const QString&)) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu, list, open] {
        menu->clear();
        const QStringList entries = FKeeper ? FKeeper->Remembered().*list : QStringList();
        int n = 0;
        for (const QString& entry : entries) {
            // Numbered for the keyboard; an ampersand in a name is shown, not a shortcut.
            QString caption = QDir::toNativeSeparators(entry);
            caption.replace(QStringLiteral("&"), QStringLiteral("&&"));
            // The first nine get a digit as shortcut, such as "&1 /games/old"; the tenth onwards
            // show the path alone. This "&" is added after the doubling above, which would
            // otherwise turn it into plain text. The path is filled in last, so a "%1" inside it
            // is not replaced.
            if (++n < 10) caption = QStringLiteral("&%1 %2").arg(n).arg(caption);
            connect(menu->addAction(caption), &QAction::triggered, this,
                    [this, entry, open] { (this->*open)(entry); });
        }
        if (entries.isEmpty()) menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
    });
}

// The question about unsaved changes comes before the dialog, so the chosen folder goes to
// OpenGameFolderAsked; OpenGameFolder would ask a second time.
void TMainForm::miFileOpenFolderClick() {
    if (!MayDropChanges(QStringLiteral("opening another game folder"))) return;
    QString start = QDir::currentPath();
    if (FKeeper && !FKeeper->Remembered().Folder.isEmpty()) start = FKeeper->Remembered().Folder;
    const auto folder = FDialogs.ChooseFolder(this, QStringLiteral("Open Game Folder"), start);
    if (folder) OpenGameFolderAsked(*folder);
}

void TMainForm::OpenGameFolder(const QString& folder) {
    if (MayDropChanges(QStringLiteral("opening another game folder"))) OpenGameFolderAsked(folder);
}

void TMainForm::OpenGameFolderAsked(const QString& folder) {
    const QString problem = GameFolderProblem(folder);
    if (!problem.isEmpty()) {
        FDialogs.ShowError(this, QStringLiteral("Pelmora"), problem);
        return;
    }
    // The offer is made only when the folder lacks a catalogue, and declining it leaves the
    // present folder open.
    if (LacksCatalogue(folder) && !OfferToMakeCatalogue(FDialogs, this, folder)) return;
    if (FKeeper) FKeeper->OpenPlace(Full(folder), {});
}

void TMainForm::miFileOpenCatalogueClick() {
    if (!MayDropChanges(QStringLiteral("opening another catalogue"))) return;
    const QString shown = CatalogueFile();
    const auto file = FDialogs.OpenFile(
        this, {QStringLiteral("Catalogues (*.dat)"), QStringLiteral("dat"),
               shown.isEmpty() ? QStringLiteral(".") : QFileInfo(shown).absolutePath(), QString()});
    if (file) OpenCatalogueAsked(*file);
}

void TMainForm::OpenCatalogue(const QString& file) {
    if (MayDropChanges(QStringLiteral("opening another catalogue"))) OpenCatalogueAsked(file);
}

void TMainForm::OpenCatalogueAsked(const QString& file) {
    // The game folder stays.
    if (FKeeper) FKeeper->OpenPlace({}, Full(file));
}

void TMainForm::OpenRecentCharacter(const QString& file) {
    // Tested before the question, so nobody is asked to give up changes for a load that would not
    // take place.
    if (!miFileLoad->isEnabled()) return;
    if (!MayDropChanges(QStringLiteral("loading another character"))) return;
    LoadCharacterFile(file);
}

QString TMainForm::CatalogueFile() const {
    return QFile::decodeName(QByteArray::fromStdString(FCatalogueFile));
}

void TMainForm::RememberCharacter(const QString& file) {
    if (FKeeper) AddRecent(FKeeper->Remembered().RecentCharacters, Full(file));
}

void TMainForm::TellUnmatched(const QString& file, std::size_t lines, std::size_t unmatched) {
    // This must come before the comparison with lines: a file with no lines has both counts at 0
    // and would otherwise be reported as matching nothing.
    if (unmatched == 0) return;
    const QString name = QFileInfo(file).fileName();
    const QString shown = CatalogueFile().isEmpty() ? QString::fromUtf8(CatalogueFileName)
                                                    : QFileInfo(CatalogueFile()).fileName();
    if (unmatched == lines)
        StatusBar1->showMessage(
            QStringLiteral("No line of %1 matches anything in %2.").arg(name, shown));
    else
        StatusBar1->showMessage(QStringLiteral("%1 of the %2 lines of %3 match nothing in %4.")
                                    .arg(unmatched)
                                    .arg(lines)
                                    .arg(name, shown));
}

// Applies only what was remembered; a missing value leaves the current setting alone. The scale is
// looked up by its text, so it survives a reordered list, and a text no longer in the list is
// ignored.
void TMainForm::RestoreView(const TRemembered& remembered) {
    if (remembered.PaceMs) SetPace(*remembered.PaceMs);
    if (remembered.Background) FView.View.Background = *remembered.Background;
    const int scale = remembered.Scale.isEmpty() ? -1 : cmbScale->findText(remembered.Scale);
    if (scale >= 0) FView.View.Scale = scale;
    // SetPace has already refreshed the controls, but before the background and scale were set.
    ShowView();
    if (FReady) Guarded([this] { DrawView(); });
}

void TMainForm::KeepView(TRemembered& remembered) const {
    remembered.PaceMs = Pace();
    remembered.Background = FView.View.Background;
    // Stored as text to suit the lookup in RestoreView. An index outside the list gives an empty
    // text, which is skipped there.
    remembered.Scale = cmbScale->itemText(FView.View.Scale);
}

} // namespace pelmora
