/*
 * Places dialogs on the screen and runs the message, file, colour and hue dialogs behind the
 * TDialogs interface. Each dialog is a local object that is set up, placed and then run with
 * exec(), so the call blocks until the user answers and the dialog is gone on return. A cancelled
 * choice comes back as nullopt. Qt's custom colours are shared by the whole process, so they are
 * reset at construction and restored after a cancelled colour dialog.
 */
#include "ui/Dialogs.h"

#include "ui/HuePicker.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace pelmora {

// QSettings::setPath affects only settings objects created later, so this has to run before the
// first dialog that would use one.
void DisableQtSettingsFiles() {
    // A settings path below a device that is no folder: every read finds nothing and every
    // write fails quietly.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

void PlaceDialog(QWidget& dialog, QWidget* owner) {
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Polishing applies style and fonts first, so that adjustSize measures the dialog as it will
    // be shown.
    dialog.ensurePolished();
    dialog.adjustSize();
    const QRect free = screen->availableGeometry();
    const QSize size = dialog.frameSize().isValid() ? dialog.size() : dialog.sizeHint();
    // On a free area of 1920 by 1040 at the origin, a 400 by 200 dialog goes to x = 1520 / 2 = 760
    // and y = 840 / 3 = 280.
    dialog.move(free.x() + (free.width() - size.width()) / 2,
                free.y() + (free.height() - size.height()) / 3);
}

void PlaceBesideWindow(QWidget& dialog, QWidget* owner) {
    QWidget* window = owner ? owner->window() : nullptr;
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) return PlaceDialog(dialog, owner);
    dialog.ensurePolished();
    dialog.adjustSize();
    const QRect free = screen->availableGeometry();
    const QRect beside = window->frameGeometry();
    const QSize size = dialog.size();
    // The inner max keeps the upper bound from falling below the lower one when the dialog is
    // taller than the screen, as std::clamp requires. Such a dialog starts at the top of the free
    // area.
    const int top =
        std::clamp(beside.top(), free.top(), std::max(free.top(), free.bottom() - size.height()));
    // With the window's right edge at 1000, a 300 pixel dialog and the screen's at 1919, 1300 is
    // less than 1919, so the dialog goes to x = 1001. Only when the right side is too narrow is
    // the left one tried.
    if (beside.right() + size.width() < free.right())
        dialog.move(beside.right() + 1, top);
    else if (beside.left() - size.width() >= free.left())
        dialog.move(beside.left() - size.width(), top);
    else
        PlaceDialog(dialog, owner);
}

TQtDialogs::TQtDialogs() {
    // The custom colour slots start empty for every run.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
}

void TQtDialogs::ShowError(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    PlaceDialog(box, parent);
    box.exec();
}

namespace {
// Shared by OpenFile and SaveFile. Opening takes one existing file, while saving takes any name.
std::optional<QString> RunFileDialog(QWidget* parent, const TFileDialogOptions& options,
                                     bool save) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // An existing file's name is returned without a question, so asking before overwriting is left
    // to the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(options.Filter);
    dialog.setDefaultSuffix(options.DefaultSuffix);
    dialog.setDirectory(options.Directory);
    dialog.selectFile(options.FileName);
    dialog.resize(640, 400);
    PlaceDialog(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}
} // namespace

std::optional<QStringList> TQtDialogs::OpenFiles(QWidget* parent,
                                                 const TFileDialogOptions& options) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Several files may be picked here, which is why the whole selection is returned and
    // RunFileDialog is not used.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(options.Filter);
    dialog.setDirectory(options.Directory);
    dialog.resize(640, 400);
    PlaceDialog(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> TQtDialogs::OpenFile(QWidget* parent, const TFileDialogOptions& options) {
    return RunFileDialog(parent, options, false);
}

std::optional<QString> TQtDialogs::SaveFile(QWidget* parent, const TFileDialogOptions& options) {
    return RunFileDialog(parent, options, true);
}

std::optional<TColor> TQtDialogs::ChooseColor(QWidget* parent, TColor initial) {
    // A cancelled dialog drops what was done to the custom colours in it.
    QList<QColor> kept;
    // Copied before the dialog opens, since edits to the slots take effect at once and not on OK.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        kept.append(QColorDialog::customColor(i));
    QColorDialog dialog(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    PlaceDialog(dialog, parent);
    if (dialog.exec() != QDialog::Accepted) {
        for (int i = 0; i < kept.size(); ++i)
            QColorDialog::setCustomColor(i, kept[i]);
        return std::nullopt;
    }
    const QColor c = dialog.selectedColor();
    return RGBColor(c.red(), c.green(), c.blue());
}

std::optional<std::uint16_t>
TQtDialogs::ChooseHue(QWidget* parent, const THueTable& hues, std::uint16_t initial,
                      const std::function<void(std::uint16_t)>& preview) {
    THuePickerDlg dialog(hues, initial, preview, parent);
    // Beside the window and not over it, so the previewed hues can be seen on what the window
    // shows.
    PlaceBesideWindow(dialog, parent);
    // Zero stands for no hue, so accepting with nothing chosen gives the same answer as Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.Value() == 0) return std::nullopt;
    return dialog.Value();
}

void TQtDialogs::OpenUrl(const QString& target) {
    // The result is dropped, so a failure to open the target goes unreported.
    QDesktopServices::openUrl(QUrl(target));
}

void TQtDialogs::Beep() {
    QApplication::beep();
}

int TQtDialogs::ScreenDepth(QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    // 24 is the answer when no screen is known, so callers get a usable depth.
    return screen ? screen->depth() : 24;
}

void TQtDialogs::CopyImage(const QImage& image) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
}

} // namespace pelmora
