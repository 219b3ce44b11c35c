#pragma once

#include <QFont>
#include <QString>

namespace pelmora {

// The layout was made for the 11-pixel "MS Sans Serif" of the window and the "Arial" of the
// About box's labels; few machines have either. Their stand-in is a face whose widths match
// Arial's, which at these sizes are as narrow as the layout needs: Arial itself, Liberation
// Sans or Arimo, the first installed; else the system's sans, which may be wider.
QString StandInFamily();

// The window's font: the stand-in, 11 pixels.
QFont WindowFont();

// Makes the window's font the font of every menu, dialog and message box of the program, as
// of the window itself: the platform's own default is often larger. Needs a QApplication.
void UseWindowFontEverywhere();

// A label font of the About box: the stand-in at `pixelSize`.
QFont LabelFont(int pixelSize, bool bold = false);

} // namespace pelmora
