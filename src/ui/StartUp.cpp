#include "ui/StartUp.h"

#include "core/data/UOData.h"
#include "ui/AboutDlg.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/MainForm.h"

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

// Why the folder named on the command line cannot be the game folder; empty when it can.
QString FolderProblem(const QString& given) {
    const QFileInfo info(given);
    const QString shown = ShownFolder(given);
    if (!info.exists()) return QStringLiteral("The folder %1 does not exist.").arg(shown);
    if (!info.isDir()) return QStringLiteral("%1 is not a folder.").arg(shown);
    if (!IsGameFolder(QFile::encodeName(given).toStdString()))
        return QStringLiteral("The folder %1 is not a UO game folder: it holds no uo.cfg.")
            .arg(shown);
    return {};
}
} // namespace

int StartUp(TDialogs& dialogs, const std::string& dir) {
    UseWindowFontEverywhere();
    if (!IsGameFolder(dir)) {
        RefuseOutsideAGameFolder(dialogs);
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    {
        TMainForm form(dialogs, dir);
        TAboutDlg about(dialogs, BuildAboutTexts(), &form);
        form.SetAboutBox(&about);
        form.show();
        QApplication::exec();
    }
    return 0;
}

int StartUpFromCommandLine(TDialogs& dialogs, const QStringList& arguments) {
    UseWindowFontEverywhere();
    // An empty argument names no folder: the start is refused as outside a game folder.
    if (arguments.size() > 1 && arguments[1].isEmpty()) {
        RefuseOutsideAGameFolder(dialogs);
        return 0;
    }
    if (arguments.size() > 1) {
        const QString problem = FolderProblem(arguments[1]);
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
    }
    return StartUp(dialogs);
}

} // namespace pelmora
