#pragma once

#include <QString>

class QWidget;

namespace pelmora {

class TDialogs;

// pelmora.dat in game folder `folder` is missing.
bool LacksCatalogue(const QString& folder);

// For game folder `folder`, which has no pelmora.dat: when it cannot be written, says so and
// offers nothing; otherwise offers to make the catalogue and, when accepted, makes it with the
// catalogue maker as pelmora-catalogue does (pelmora.dat written beside the game files), its
// progress shown. A failure is shown in the error box. True when the catalogue was written.
bool OfferToMakeCatalogue(TDialogs& dialogs, QWidget* parent, const QString& folder);

} // namespace pelmora
