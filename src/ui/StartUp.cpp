#include "ui/StartUp.h"

#include "core/data/UOData.h"
#include "ui/AboutDlg.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include <QApplication>

namespace pelmora {

int StartUp(TDialogs& dialogs, const std::string& dir) {
    if (!IsGameFolder(dir)) {
        dialogs.ShowError(nullptr, QStringLiteral("Error"), QString::fromLatin1(kNotAGameFolder));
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

} // namespace pelmora
