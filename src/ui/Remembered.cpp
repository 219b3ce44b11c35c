/*
 * Carries the viewer's choices from one run to the next through an INI file. Reading fills a
 * TRemembered and leaves a field at its default where the stored value fails its check. Writing
 * takes two snapshots of the run and stores only the fields that differ between them, so settings
 * the run did not touch stay as they are in the file. Recent lists are combined with what the file
 * holds at that moment instead of replacing it.
 */
#include "ui/Remembered.h"

#include "compose/ViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace pelmora {

namespace {

// Reading and writing share these keys; renaming one makes the value already stored under the old
// name unreachable.
const QString kFolder = QStringLiteral("Places/Folder");
const QString kCatalogue = QStringLiteral("Places/Catalogue");
const QString kRecentFolders = QStringLiteral("Recent/Folders");
const QString kRecentCatalogues = QStringLiteral("Recent/Catalogues");
const QString kRecentCharacters = QStringLiteral("Recent/Characters");
const QString kPace = QStringLiteral("View/PaceMs");
const QString kScale = QStringLiteral("View/Scale");
const QString kBackground = QStringLiteral("View/Background");
const QString kGeometry = QStringLiteral("Window/Geometry");

// The program keeps Qt's own dialogs from settings files (a path below a device), so this one
// is named in full and opened as the INI file the native format is on Linux.
QSettings Open() {
    return QSettings(SettingsFileName(), QSettings::IniFormat);
}

// The file may have been edited by hand, so empty and repeated entries are dropped and the list is
// cut to kRecentCount. The stored order, newest first, is kept.
QStringList RecentOf(const QSettings& settings, const QString& key) {
    QStringList list;
    for (const QString& entry : settings.value(key).toStringList())
        if (!entry.isEmpty() && !list.contains(entry) && list.size() < kRecentCount)
            list.append(entry);
    return list;
}

// This run's entries first, then those the file holds.
QStringList Merged(const QStringList& ours, const QStringList& stored) {
    QStringList list = stored;
    // AddRecent puts each entry in front, so this run's list is walked from its oldest to its
    // newest. With ours A, B and stored B, C, adding B gives B, C and adding A gives A, B, C.
    for (auto it = ours.crbegin(); it != ours.crend(); ++it)
        AddRecent(list, *it);
    return list;
}

} // namespace

void AddRecent(QStringList& list, const QString& entry) {
    if (entry.isEmpty()) return;
    // Removing the entry first makes a repeated one move to the front instead of appearing twice,
    // and a full list then loses nothing. Only a new entry pushes the oldest out.
    list.removeAll(entry);
    list.prepend(entry);
    while (list.size() > kRecentCount)
        list.removeLast();
}

QString SettingsFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Pelmora/Pelmora.conf");
}

TRemembered ReadRemembered() {
    TRemembered r;
    // Read like every other file: a regular one or nothing (a named pipe would hold the window
    // in its open before it shows).
    if (!QFileInfo(SettingsFileName()).isFile()) return r;
    const QSettings settings = Open();
    r.Folder = settings.value(kFolder).toString();
    r.Catalogue = settings.value(kCatalogue).toString();
    r.RecentFolders = RecentOf(settings, kRecentFolders);
    r.RecentCatalogues = RecentOf(settings, kRecentCatalogues);
    r.RecentCharacters = RecentOf(settings, kRecentCharacters);
    bool ok = false;
    const int pace = settings.value(kPace).toInt(&ok);
    // A missing or unreadable number clears ok, and a pace outside 16 to 1000 ms is ignored too;
    // PaceMs then stays absent.
    if (ok && pace >= TViewModel::kFastestPaceMs && pace <= TViewModel::kSlowestPaceMs)
        r.PaceMs = pace;
    r.Scale = settings.value(kScale).toString();
    const uint background = settings.value(kBackground).toUInt(&ok);
    // Only values that fit in 24 bits are taken as a colour; toUInt has set ok afresh for this
    // value.
    if (ok && background <= 0xFFFFFF) r.Background = static_cast<TColor>(background);
    r.Geometry = settings.value(kGeometry).toByteArray();
    return r;
}

void WriteRemembered(const TRemembered& atStart, const TRemembered& atEnd) {
    // Returning here, before mkpath, keeps a run that changed nothing from creating even the
    // folder.
    if (atStart == atEnd) return;
    QDir().mkpath(QFileInfo(SettingsFileName()).absolutePath());
    QSettings settings = Open();
    // Folder and catalogue are written as a pair, since an empty catalogue means the one in that
    // folder. Storing one alone could join a new folder to the previous folder's catalogue.
    if (atStart.Folder != atEnd.Folder || atStart.Catalogue != atEnd.Catalogue) {
        settings.setValue(kFolder, atEnd.Folder);
        settings.setValue(kCatalogue, atEnd.Catalogue);
    }
    const auto list = [&](const QString& key, const QStringList& before, const QStringList& after) {
        // The list is read again from the file here, so entries another run has stored since the
        // start are merged in, as far as the limit allows.
        if (before != after) settings.setValue(key, Merged(after, RecentOf(settings, key)));
    };
    list(kRecentFolders, atStart.RecentFolders, atEnd.RecentFolders);
    list(kRecentCatalogues, atStart.RecentCatalogues, atEnd.RecentCatalogues);
    list(kRecentCharacters, atStart.RecentCharacters, atEnd.RecentCharacters);
    if (atStart.PaceMs != atEnd.PaceMs && atEnd.PaceMs) settings.setValue(kPace, *atEnd.PaceMs);
    if (atStart.Scale != atEnd.Scale) settings.setValue(kScale, atEnd.Scale);
    // The second test asks whether a colour is present, not whether it is nonzero, so black is
    // stored as well.
    if (atStart.Background != atEnd.Background && atEnd.Background)
        settings.setValue(kBackground, static_cast<uint>(*atEnd.Background));
    if (atStart.Geometry != atEnd.Geometry) settings.setValue(kGeometry, atEnd.Geometry);
    settings.sync();
}

} // namespace pelmora
