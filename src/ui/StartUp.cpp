#include "ui/StartUp.h"

#include "core/data/UOData.h"
#include "ui/AboutDlg.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/MainForm.h"
#include "ui/Remembered.h"
#include "ui/Viewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pelmora {

namespace {
void Refuse(TDialogs& dialogs, const QString& message) {
    dialogs.ShowError(nullptr, QStringLiteral("Error"), message);
}

void RefuseOutsideAGameFolder(TDialogs& dialogs) {
    Refuse(dialogs, QString::fromUtf8(kNotAGameFolder));
}

// A folder named on the command line, in full: a relative name depends on where the program
// was started.
QString ShownFolder(const QString& given) {
    return QStringLiteral("\"%1\"").arg(
        QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(given).absoluteFilePath())));
}

} // namespace

QString GameFolderProblem(const QString& given) {
    const QFileInfo info(given);
    const QString shown = ShownFolder(given);
    if (!info.exists()) return QStringLiteral("The folder %1 does not exist.").arg(shown);
    if (!info.isDir()) return QStringLiteral("%1 is not a folder.").arg(shown);
    if (!IsGameFolder(QFile::encodeName(given).toStdString()))
        return QStringLiteral("The folder %1 is not a UO game folder: it holds no uo.cfg.")
            .arg(shown);
    return {};
}

namespace {

// The window on `dir` (empty: the working folder) with `catalogue`, until it closes; then
// what changed of the remembered is written.
int Run(TDialogs& dialogs, const std::string& dir, TRemembered remembered,
        const QString& catalogue) {
    if (!IsGameFolder(dir)) {
        RefuseOutsideAGameFolder(dialogs);
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    TRemembered atStart;
    {
        TViewer viewer(dialogs, remembered);
        viewer.Start(dir, catalogue);
        viewer.Keep();
        atStart = remembered;
        viewer.RememberStart();
        QApplication::exec();
        viewer.Keep();
        // The window manager's placement is no change of the user's.
        atStart.Geometry = viewer.PlacedGeometry();
    }
    WriteRemembered(atStart, remembered);
    return 0;
}

} // namespace

int StartUp(TDialogs& dialogs, const std::string& dir, bool fresh) {
    UseWindowFontEverywhere();
    return Run(dialogs, dir, fresh ? TRemembered{} : ReadRemembered(), {});
}

int StartUpFromCommandLine(TDialogs& dialogs, const QStringList& given) {
    UseWindowFontEverywhere();
    QStringList arguments = given;
    const bool fresh = arguments.removeAll(QStringLiteral("--fresh")) > 0;
    // An empty argument names no folder: the start is refused as outside a game folder.
    if (arguments.size() > 1 && arguments[1].isEmpty()) {
        RefuseOutsideAGameFolder(dialogs);
        return 0;
    }
    const TRemembered remembered = fresh ? TRemembered{} : ReadRemembered();
    QString catalogue;
    if (arguments.size() > 1) {
        const QString problem = GameFolderProblem(arguments[1]);
        if (!problem.isEmpty()) {
            Refuse(dialogs, problem);
            return 0;
        }
        if (!QDir::setCurrent(arguments[1])) {
            Refuse(
                dialogs,
                QStringLiteral("The folder %1 cannot be opened.").arg(ShownFolder(arguments[1])));
            return 0;
        }
    } else if (!IsGameFolder({}) && !remembered.Folder.isEmpty() &&
               GameFolderProblem(remembered.Folder).isEmpty() &&
               QDir::setCurrent(remembered.Folder)) {
        // Started outside a game folder: the game folder and catalogue last opened.
        catalogue = remembered.Catalogue;
    }
    return Run(dialogs, {}, remembered, catalogue);
}

} // namespace pelmora
