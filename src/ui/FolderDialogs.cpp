/*
 * Asks the user for a folder, and asks whether a catalogue should be made in one. Both are modal
 * TQtDialogs members that place their dialog with PlaceDialog and then block in exec(). Neither
 * touches the disk itself: the answer goes back to the caller, who acts on it.
 */
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace pelmora {

std::optional<QString> TQtDialogs::ChooseFolder(QWidget* parent, const QString& caption,
                                                const QString& start) {
    QFileDialog dialog(parent, caption, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    // Directory mode decides what can be chosen; this option also hides files from the listing.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.resize(640, 400);
    PlaceDialog(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

bool TQtDialogs::AskMakeCatalogue(QWidget* parent, const QString& folder) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Pelmora"),
                    QStringLiteral("The game folder \"%1\" has no catalogue (pelmora.dat).")
                        .arg(QDir::toNativeSeparators(folder)),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        QStringLiteral("Make it now from the game's own tables? The catalogue is written into "
                       "the game folder, beside the game's files, which stay as they are."));
    // The box owns the button; the pointer is kept to make it the default and to recognise it
    // afterwards.
    QPushButton* make = box.addButton(QStringLiteral("&Make Catalogue"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(make);
    PlaceDialog(box, parent);
    box.exec();
    // Compared by button because exec() gives no standard button value for one added with its own
    // text. Cancel, Escape and closing the box all give false.
    return box.clickedButton() == make;
}

} // namespace pelmora
