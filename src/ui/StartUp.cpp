#include "ui/StartUp.h"

#include "core/data/UOData.h"
#include "ui/AboutDlg.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QDir>

namespace pelmora {

namespace {
void RefuseOutsideAGameFolder(TDialogs& dialogs) {
    dialogs.ShowError(nullptr, QStringLiteral("Error"), QString::fromUtf8(kNotAGameFolder));
}
} // namespace

int StartUp(TDialogs& dialogs, const std::string& dir) {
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
    if (arguments.size() > 1 && !QDir::setCurrent(arguments[1])) {
        RefuseOutsideAGameFolder(dialogs);
        return 0;
    }
    return StartUp(dialogs);
}

} // namespace pelmora
