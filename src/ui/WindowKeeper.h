#pragma once

#include <QString>

namespace pelmora {

struct TRemembered;

// Whoever keeps the main window: it opens another game folder or catalogue in a new window
// that takes the old one's place, and holds what the viewer remembers between runs.
class TWindowKeeper {
public:
    virtual ~TWindowKeeper() = default;
    // Opens game folder `folder` (in full; empty: the one shown) with the catalogue file
    // `catalogue` (in full; empty or the folder's own: the folder's pelmora.dat). The asking window
    // is replaced once the new one is shown, and deleted later: the caller returns without touching
    // it again.
    virtual void OpenPlace(const QString& folder, const QString& catalogue) = 0;
    virtual TRemembered& Remembered() = 0;
};

} // namespace pelmora
