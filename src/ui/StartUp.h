#pragma once

#include <string>

namespace pelmora {

class TDialogs;

// The program's start: refuses to go on outside a game folder (no regular file uo.cfg in
// `dir`), else creates the main window and the About box and runs the event loop. The exit
// code is always 0. Needs a QApplication.
int StartUp(TDialogs& dialogs, const std::string& dir = {});

} // namespace pelmora
