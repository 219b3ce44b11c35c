/*
 * Owns the main window and swaps it for a new one when another folder or catalogue is opened.
 * Start shows the first window, and OpenPlace saves the current view, builds the successor from it
 * and retires the old window. Both build through Make, which restores the view from the shared
 * TRemembered. That object belongs to the caller and must outlive the viewer.
 */
#include "ui/Viewer.h"

#include "catalogue/Catalogue.h"

#include "ui/AboutDlg.h"
#include "ui/CatalogueOffer.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>

namespace pelmora {

TViewer::TViewer(TDialogs& dialogs, TRemembered& remembered)
    : FDialogs(dialogs), FRemembered(remembered) {}

TViewer::~TViewer() {
    // The guarded pointer is null if the window is already gone, and deleting null does nothing.
    delete FWindow.data();
}

TMainForm* TViewer::Make(const std::string& dir, const QString& catalogue) {
    auto* form = new TMainForm(FDialogs, dir, QFile::encodeName(catalogue).toStdString());
    form->SetKeeper(this);
    auto* about = new TAboutDlg(FDialogs, BuildAboutTexts(), form);
    form->SetAboutBox(about);
    form->RestoreView(FRemembered);
    return form;
}

TMainForm& TViewer::Start(const std::string& dir, const QString& catalogue) {
    FFolder =
        QDir(dir.empty() ? QDir::currentPath() : QFile::decodeName(dir.c_str())).absolutePath();
    FStartCatalogue = catalogue;
    FWindow = Make(dir, catalogue);
    if (!FRemembered.Geometry.isEmpty()) FWindow->restoreGeometry(FRemembered.Geometry);
    FWindow->show();
    // This value stands if the window is never activated; the event filter replaces it at the
    // first activation.
    FPlaced = FWindow->saveGeometry();
    // A window manager places the window after it is shown; it is first active once placed.
    FWindow->installEventFilter(this);
    if (catalogue.isEmpty() && FWindow->HasData() && !FWindow->Ready()) {
        const QString folder = FFolder;
        // The offer waits for the event loop, and by then the window may be closed or a working
        // one may have replaced it, hence the checks inside. The folder is copied so that a later
        // change of FFolder cannot redirect the offer.
        if (LacksCatalogue(folder))
            QTimer::singleShot(0, this, [this, folder] {
                if (!FWindow || FWindow->Ready()) return;
                if (OfferToMakeCatalogue(FDialogs, FWindow, folder)) OpenPlace(folder, {});
            });
    }
    return *FWindow;
}

bool TViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWindow && event->type() == QEvent::WindowActivate) {
        FPlaced = FWindow->saveGeometry();
        // Only the first activation counts: later ones would take in the user's own moves and hide
        // them from the comparison at the end.
        watched->removeEventFilter(this);
    }
    return false;
}

void TViewer::OpenPlace(const QString& given, const QString& chosen) {
    const QString folder = given.isEmpty() ? FFolder : given;
    const QString own =
        QDir::cleanPath(QDir(folder).absoluteFilePath(QString::fromUtf8(CatalogueFileName)));
    // The folder's own catalogue is reduced to an empty name, however its path is spelled. For
    // folder /games/a, a chosen /games/a/./pelmora.dat cleans to the same path and becomes empty.
    const QString catalogue = QDir::cleanPath(chosen) == own ? QString() : chosen;
    // Entering the folder comes before any change of state, so a failure leaves the old window and
    // FFolder as they were.
    if (!QDir::setCurrent(folder)) {
        FDialogs.ShowError(FWindow, QStringLiteral("Pelmora"),
                           QStringLiteral("The folder \"%1\" cannot be opened.")
                               .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    FFolder = folder;
    // Must run before Make, which restores the new window's view from what is kept here.
    Keep();
    TMainForm* old = FWindow;
    // The window works from its working folder, as at the start.
    FWindow = Make({}, catalogue);
    if (old) {
        old->removeEventFilter(this);
        FWindow->restoreGeometry(old->saveGeometry());
    }
    FWindow->show();
    FWindow->activateWindow();
    if (old) {
        old->hide();
        // The request may come from a method of the old window that is still running, so its
        // deletion waits for the event loop.
        old->deleteLater();
    }
    if (FWindow->Ready()) RememberOpened(folder, catalogue);
}

void TViewer::RememberOpened(const QString& folder, const QString& catalogue) {
    FRemembered.Folder = folder;
    FRemembered.Catalogue = catalogue;
    AddRecent(FRemembered.RecentFolders, folder);
    // AddRecent skips an empty name, so a folder's own catalogue adds nothing to this list.
    AddRecent(FRemembered.RecentCatalogues, catalogue);
}

void TViewer::RememberStart() {
    // Relies on FFolder still being the first window's folder, so it has to be called before
    // OpenPlace.
    if (FWindow && FWindow->Ready()) RememberOpened(FFolder, FStartCatalogue);
}

void TViewer::Keep() {
    if (!FWindow) return;
    // A window that never got going shows no choice of the user's.
    if (FWindow->Ready()) FWindow->KeepView(FRemembered);
    FRemembered.Geometry = FWindow->saveGeometry();
}

} // namespace pelmora
