// pelmora [GAMEDIR]: the viewer, started in GAMEDIR or else in the working folder.

#include "core/base/Files.h"
#include "ui/Dialogs.h"
#include "ui/StartUp.h"

#include <QApplication>

int main(int argc, char** argv) {
    pelmora::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    pelmora::DisableQtSettingsFiles();
    pelmora::TQtDialogs dialogs;
    return pelmora::StartUpFromCommandLine(dialogs, QApplication::arguments());
}
