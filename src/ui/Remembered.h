#pragma once

#include "core/base/Bitmap24.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace pelmora {

// What the viewer remembers from one run to the next: the last game folder and catalogue, the
// recent folders, catalogues and character files (newest first), and the view's pace, scale,
// background and window geometry. An empty or absent value means "as a first start".
struct TRemembered {
    QString Folder;    // the game folder last opened, at the start or from the window, in full
    QString Catalogue; // its catalogue file in full; empty: the folder's pelmora.dat
    QStringList RecentFolders;
    QStringList RecentCatalogues;
    QStringList RecentCharacters;
    std::optional<int> PaceMs;
    QString Scale; // the scale list's entry
    std::optional<TColor> Background;
    QByteArray Geometry; // QWidget::saveGeometry

    bool operator==(const TRemembered&) const = default;
};

// The longest a recent list grows.
constexpr int kRecentCount = 8;

// Puts `entry` first in `list`, once, and keeps the newest kRecentCount.
void AddRecent(QStringList& list, const QString& entry);

// The settings file: one file in the user's configuration folder (XDG_CONFIG_HOME, else
// ~/.config), "Pelmora/Pelmora.conf", never in a game folder.
QString SettingsFileName();

// What the settings file holds; all empty without one, and values it holds that make no sense
// are left out. Never fails.
TRemembered ReadRemembered();

// Writes into the settings file what differs between `atStart` and `atEnd` (nothing, and no
// file made, when they are equal): each value that changed, and each recent list with this
// run's entries put first before those the file holds. Values this run did not change stay as
// the file holds them, so a run started without them keeps them. Never fails: a file that
// cannot be written is left as it is.
void WriteRemembered(const TRemembered& atStart, const TRemembered& atEnd);

} // namespace pelmora
