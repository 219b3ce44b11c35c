/*
 * Asks whether to save the outfit before an action that would lose its changes, and turns the
 * button pressed into a TUnsavedAnswer.
 */
#include "ui/Dialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace pelmora {

TUnsavedAnswer TQtDialogs::AskUnsavedChanges(QWidget* parent, const QString& action) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pelmora"),
                    QStringLiteral("The outfit has unsaved changes."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(QStringLiteral("Save them before %1?").arg(action));
    box.setDefaultButton(QMessageBox::Save);
    PlaceDialog(box, parent);
    switch (box.exec()) {
    case QMessageBox::Save:
        return TUnsavedAnswer::Save;
    case QMessageBox::Discard:
        return TUnsavedAnswer::Discard;
    // Closing the box without choosing a button also ends here, so the action is called off and
    // nothing is lost.
    default:
        return TUnsavedAnswer::Cancel;
    }
}

} // namespace pelmora
