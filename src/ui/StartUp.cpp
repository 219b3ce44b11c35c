#include "ui/StartUp.h"

#include "core/base/Files.h"
#include "core/data/Alert.h"
#include "ui/AboutDlg.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include <QApplication>

namespace pelmora {

int StartUp(TDialogs& dialogs, const std::string& dir) {
    if (!FindFileAnyCase(dir, "uo.cfg")) {
        dialogs.ShowError(
            nullptr, QStringLiteral("Error"),
            QStringLiteral("You must run the Pelmora from within your UO directory."));
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    const TAlertSink previous = SetAlertSink([&dialogs] { dialogs.Beep(); });
    {
        TMainForm form(dialogs, dir);
        TAboutDlg about(dialogs, BuildAboutTexts(), &form);
        form.SetAboutBox(&about);
        form.show();
        QApplication::exec();
    }
    SetAlertSink(previous);
    return 0;
}

} // namespace pelmora
