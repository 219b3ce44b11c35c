/*
 * Tests a game folder for its catalogue and, when asked, gets the user's consent and has the
 * catalogue written there. Write access is tested before the question is put, and a refusal, a
 * cancelled run and an error all end in false. OfferToMakeCatalogue does not look for an existing
 * catalogue itself, so LacksCatalogue has to be asked first.
 */
#include "ui/CatalogueOffer.h"

#include "catalogue/Catalogue.h"
#include "core/base/Error.h"
#include "maker/GameCatalogue.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace pelmora {

namespace {
QString Shown(const QString& folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}
} // namespace

bool LacksCatalogue(const QString& folder) {
    return !QFileInfo::exists(QDir(folder).filePath(QString::fromUtf8(CatalogueFileName)));
}

bool OfferToMakeCatalogue(TDialogs& dialogs, QWidget* parent, const QString& folder) {
    // The path in the system's file name encoding, which access() needs and the catalogue maker is
    // given as well.
    const std::string dir = QFile::encodeName(folder).toStdString();
    // The file's own permission bits say too little (a read-only mount, another owner): the
    // system is asked whether this user may create files there.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        dialogs.ShowError(parent, QStringLiteral("Pelmora"),
                          QStringLiteral("The game folder \"%1\" has no catalogue (pelmora.dat), "
                                         "and it cannot be made there: the folder cannot be "
                                         "written to.")
                              .arg(Shown(folder)));
        return false;
    }
    if (!dialogs.AskMakeCatalogue(parent, Shown(folder))) return false;
    try {
        // Declared inside the try block, so the progress box is destroyed before a handler below
        // opens its error box.
        const auto progress =
            dialogs.OpenProgress(parent, QStringLiteral("Making the catalogue..."));
        TCatalogueSources sources;
        const std::vector<TCatalogueKind> kinds(kCatalogueKinds.begin(), kCatalogueKinds.end());
        // Step's false after Cancel is passed on as the callback's result. A run that comes back
        // without a value gives false with no message.
        const auto made = WriteGameCatalogues(dir, {}, kinds, sources, [&](int done, int total) {
            return progress->Step(done, total);
        });
        return made.has_value();
    } catch (const Error& e) {
        dialogs.ShowError(parent, QStringLiteral("Pelmora"),
                          QString::fromStdString(ErrorBoxText(e.message())));
    } catch (const std::exception& e) {
        dialogs.ShowError(parent, QStringLiteral("Pelmora"), QString::fromStdString(e.what()));
    }
    return false;
}

} // namespace pelmora
