#pragma once

#include <QStringList>
#include <string>

namespace pelmora {

class TDialogs;

// The program's start: refuses to go on outside a game folder (no regular file uo.cfg in
// `dir`), else creates the main window and the About box and runs the event loop. The exit
// code is always 0. Needs a QApplication. What the settings file remembers (ReadRemembered;
// nothing when `fresh`) is put back, and what changed of it is written when the window closes.
int StartUp(TDialogs& dialogs, const std::string& dir = {}, bool fresh = false);

// The start from the command line `pelmora [GAMEDIR]`, `arguments` as QApplication leaves them
// (the program first, Qt's own options taken out). With a GAMEDIR the working folder becomes
// that folder first, so the viewer works from there just as if it had been started in it (its
// file dialogs open there too). A GAMEDIR that is missing, no folder, holds no uo.cfg or
// cannot be entered is refused with a message that names it and says which; an empty one as
// outside a game folder. Without one, the working folder is the game folder, or when it is
// none, the game folder (and catalogue) last opened from the window, if remembered. "--fresh"
// anywhere starts without what the settings file remembers. Further arguments are ignored.
// Then as StartUp; the exit code is always 0.
int StartUpFromCommandLine(TDialogs& dialogs, const QStringList& arguments);

// Why `given` cannot be the game folder (missing, no folder, no uo.cfg), naming it in full;
// empty when it can.
QString GameFolderProblem(const QString& given);

} // namespace pelmora
