#pragma once

#include "ui/Remembered.h"
#include "ui/WindowKeeper.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <string>

namespace pelmora {

class TDialogs;
class TMainForm;

// Keeps the program's one main window (and its About box): the first one, and each that
// opens another game folder or catalogue in its place. It follows `remembered`: puts back the
// view and the window's geometry, and takes into it what the windows open and show.
class TViewer : public QObject, public TWindowKeeper {
public:
    TViewer(TDialogs& dialogs, TRemembered& remembered);
    ~TViewer() override;

    // Shows the first window on game folder `dir` as the start-up opens it (empty: the working
    // folder) with the catalogue file `catalogue` (empty: pelmora.dat). When the folder has
    // game files but no pelmora.dat, the offer to make it follows the failure box, by itself,
    // once the event loop runs.
    TMainForm& Start(const std::string& dir, const QString& catalogue = {});
    // The working folder becomes `folder`, and a new window on it takes the shown one's place
    // (its view choices and geometry); an opened catalogue or folder goes into the recent
    // lists. A folder that cannot be entered is told in the error box.
    void OpenPlace(const QString& folder, const QString& catalogue) override;
    TRemembered& Remembered() override { return FRemembered; }
    // The folder and catalogue the first window opened, when it got going, as the last ones
    // opened and first in the recent lists: a start from the command line counts as opening
    // them.
    void RememberStart();

    TMainForm* Window() const { return FWindow; }
    // The shown window's view and geometry into the remembered.
    void Keep();
    // The first window's geometry once it was placed: what Keep's geometry is measured against.
    QByteArray PlacedGeometry() const { return FPlaced; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm* Make(const std::string& dir, const QString& catalogue);
    void RememberOpened(const QString& folder, const QString& catalogue);

    TDialogs& FDialogs;
    TRemembered& FRemembered;
    QPointer<TMainForm> FWindow;
    QByteArray FPlaced;
    QString FFolder; // the game folder shown, in full
    QString FStartCatalogue;
};

} // namespace pelmora
