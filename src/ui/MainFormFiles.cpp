#include "catalogue/CharacterFile.h"
#include "ui/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace pelmora {

namespace {
std::string LocalName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// The export writes at the screen's depth: 32 and 24 bits as they are, 15 or 16 as 5-5-5;
// Qt has no palette screens, so anything else is written at 24 bits.
int ExportDepth(int screenDepth) {
    if (screenDepth == 32 || screenDepth == 24) return screenDepth;
    if (screenDepth == 16 || screenDepth == 15) return 16;
    return 24;
}

// The first local file named *.plm among what is dragged over the window.
QString DroppedCharacter(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() &&
            url.toLocalFile().endsWith(QStringLiteral(".plm"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

TFileDialogOptions CharacterDialog() {
    return {QStringLiteral("Pelmora Files (*.plm)"), QStringLiteral("plm"), QStringLiteral("."),
            QString()};
}
} // namespace

void TMainForm::miFileLoadClick() {
    if (!miFileLoad->isEnabled()) return;
    if (!MayDropChanges(QStringLiteral("loading another character"))) return;
    const auto file = FDialogs.OpenFile(this, CharacterDialog());
    if (!file) return;
    LoadCharacterFile(*file);
}

void TMainForm::LoadCharacterFile(const QString& file) {
    if (!miFileLoad->isEnabled()) return;
    TCharacterLoad load;
    try {
        load =
            FSession.LoadCharacterFile(LocalName(file), QFileInfo(file).fileName().toStdString());
    } catch (const std::exception& e) {
        // Nothing was applied: the lists, the tints and the view stay as they were.
        ShowFailure(e.what());
        return;
    }
    ShowSelection();
    ShowCharacterFile(file);
    Guarded([this] { DrawView(); });
    TellUnmatched(file, load.Lines, load.Unmatched);
}

void TMainForm::miFileSaveClick() {
    if (!miFileSave->isEnabled()) return;
    const auto file = FDialogs.SaveFile(this, CharacterDialog());
    if (!file) return;
    Guarded([&] {
        FSession.SaveCharacterFile(LocalName(*file), QFileInfo(*file).fileName().toStdString());
        ShowCharacterFile(*file);
    });
}

void TMainForm::ShowCharacterFile(const QString& file) {
    lblFile->setText(CharacterName());
    RememberCharacter(file);
}

void TMainForm::SetModified(bool modified) {
    FSession.SetModified(modified);
}

void TMainForm::ShowTitle() {
    // A catalogue other than the game folder's pelmora.dat is named before the program.
    QString title = QStringLiteral("Pelmora");
    if (!CatalogueFile().isEmpty())
        title = QFileInfo(CatalogueFile()).fileName() + QStringLiteral(" \u2014 ") + title;
    if (!CharacterName().isEmpty()) title = CharacterName() + QStringLiteral(" \u2014 ") + title;
    setWindowTitle(Modified() ? QStringLiteral("*") + title : title);
}

bool TMainForm::MayDropChanges(const QString& action) {
    if (!Modified()) return true;
    switch (FDialogs.AskUnsavedChanges(this, action)) {
    case TUnsavedAnswer::Discard:
        return true;
    case TUnsavedAnswer::Save:
        miFileSaveClick();
        return !Modified(); // a cancelled or failed save keeps the changes, and the caller waits
    default:
        return false;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (MayDropChanges(QStringLiteral("quitting")))
        event->accept();
    else
        event->ignore();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (miFileLoad->isEnabled() && !DroppedCharacter(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString file = DroppedCharacter(event->mimeData());
    if (file.isEmpty() || !miFileLoad->isEnabled()) return;
    event->acceptProposedAction();
    if (!MayDropChanges(QStringLiteral("loading another character"))) return;
    LoadCharacterFile(file);
}

void TMainForm::miFileExportClick() {
    if (!miFileExport->isEnabled()) return;
    // The name field keeps the last export's name.
    const auto file =
        FDialogs.SaveFile(this, {QStringLiteral("Bitmap Files (*.bmp)"), QStringLiteral("bmp"),
                                 QStringLiteral("."), FExportName});
    if (!file) return;
    FExportName = *file;
    Guarded([&] {
        // The series holds the whole view as it is shown (the view grows to the enlarged
        // canvas, scrolling), never the checkerboard.
        const int side = ShownSide();
        const QSize size = ViewSize(side);
        FSession.ExportSeries(LocalName(*file), size.width(), size.height(), side,
                              ExportDepth(FDialogs.ScreenDepth(this)));
        DrawView();
    });
}

} // namespace pelmora
