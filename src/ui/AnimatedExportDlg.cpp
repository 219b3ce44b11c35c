/*
 * Asks how and where to export an animated picture, and shows the progress of a long job.
 * TQtDialogs is the way in: ChooseAnimatedExport fills the dialog from an initial choice, runs it
 * and reads the widgets back through Choice, while OpenProgress hands out a box whose Step the
 * working code calls again and again. Combo box positions stand for enum values in both
 * directions, so the order of the items is part of the logic. The target's ending follows the
 * format whenever the format changes.
 */
#include "ui/AnimatedExportDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pelmora {

namespace {
using TFormat = TAnimatedExportChoice::TFormat;

// PNG frames and the sprite sheet share the default case, since both are written as PNG; Filter
// groups them the same way.
const char* Ending(TFormat format) {
    switch (format) {
    case TFormat::Gif:
        return "gif";
    case TFormat::WebP:
        return "webp";
    default:
        return "png";
    }
}

const char* Filter(TFormat format) {
    switch (format) {
    case TFormat::Gif:
        return "GIF Files (*.gif)";
    case TFormat::WebP:
        return "WebP Files (*.webp)";
    default:
        return "PNG Files (*.png)";
    }
}

// The target with the format's ending in place of its own.
QString WithEnding(const QString& target, TFormat format) {
    // Only the last ending is replaced: "walk.gif" has 8 characters, 8 - 3 - 1 leaves "walk", and
    // WebP makes it "walk.webp"; "a.b.gif" becomes "a.b.webp". A name without a dot just gets the
    // ending added. QFileInfo looks at the file name alone, so a dot in a folder's name does not
    // count.
    const QFileInfo info(target);
    const QString base = info.completeSuffix().isEmpty()
                             ? target
                             : target.left(target.size() - info.suffix().size() - 1);
    return base + QLatin1Char('.') + QLatin1String(Ending(format));
}

// Shows a job's progress from within the thread that does the work. The job calls Step between
// pieces of work and stops when it returns false.
class TQtProgressBox : public TProgressBox {
public:
    TQtProgressBox(QWidget* parent, const QString& text)
        : FBox(text, QStringLiteral("Cancel"), 0, 1, parent) {
        FBox.setWindowTitle(QStringLiteral("Pelmora"));
        FBox.setWindowModality(Qt::WindowModal);
        FBox.setMinimumDuration(400); // a short job finishes before any box shows
        // With these two on, reaching the maximum would reset and hide the box; now it stays until
        // its owner destroys it.
        FBox.setAutoClose(false);
        FBox.setAutoReset(false);
    }
    bool Step(std::int64_t done, std::int64_t total) override {
        // The maximum goes first: the box starts with the range 0 to 1, in which 3 of 10 would not
        // fit. It counts in int, hence the cap on a 64-bit total.
        FBox.setMaximum(static_cast<int>(std::min<std::int64_t>(total, INT32_MAX)));
        FBox.setValue(static_cast<int>(std::min(done, total)));
        // The job holds the thread, so pending events are run here; a click on Cancel could not
        // arrive otherwise.
        QCoreApplication::processEvents();
        return !FBox.wasCanceled();
    }

private:
    // A member that also has a Qt parent: it has to be destroyed before that parent, which would
    // otherwise delete it as its child.
    QProgressDialog FBox;
};
} // namespace

TAnimatedExportDlg::TAnimatedExportDlg(const TAnimatedExportChoice& initial, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export Animated Picture"));
    auto* form = new QFormLayout;
    cmbFormat = new QComboBox(this);
    // The index is cast from TFormat below and back to it in Choice, so the items must stay in the
    // enum's order.
    cmbFormat->addItems({QStringLiteral("Animated GIF"), QStringLiteral("Animated WebP"),
                         QStringLiteral("PNG frames (NAME_000.png ...)"),
                         QStringLiteral("Sprite sheet (PNG and JSON)")});
    cmbFormat->setCurrentIndex(static_cast<int>(initial.Format));
    form->addRow(QStringLiteral("&Format"), cmbFormat);
    cmbWhat = new QComboBox(this);
    // In the order of TWhat, for the same reason.
    cmbWhat->addItems({QStringLiteral("The action and direction shown"),
                       QStringLiteral("The action in all directions"),
                       QStringLiteral("All actions in all directions")});
    cmbWhat->setCurrentIndex(static_cast<int>(initial.What));
    form->addRow(QStringLiteral("&What"), cmbWhat);
    spnDelay = new QSpinBox(this);
    // The range comes before the value, as a spin box starts with 0 to 99 and would cut a delay of
    // 100 down to 99. An initial delay outside the range is pulled in: 5 becomes 10.
    spnDelay->setRange(10, 10000);
    spnDelay->setSingleStep(10);
    spnDelay->setSuffix(QStringLiteral(" ms"));
    spnDelay->setValue(initial.DelayMs);
    form->addRow(QStringLiteral("Frame &delay"), spnDelay);
    cmbBackground = new QComboBox(this);
    cmbBackground->addItems(
        {QStringLiteral("The view's background colour"), QStringLiteral("Transparent")});
    cmbBackground->setCurrentIndex(initial.Transparent ? 1 : 0);
    form->addRow(QStringLiteral("&Background"), cmbBackground);
    auto* crop = new QHBoxLayout;
    cmbCrop = new QComboBox(this);
    cmbCrop->addItems({QStringLiteral("The whole canvas at the view's scale"),
                       QStringLiteral("Trimmed to the figure, with a margin of")});
    cmbCrop->setCurrentIndex(initial.Trim ? 1 : 0);
    spnMargin = new QSpinBox(this);
    // Set before the value here too; a margin of 300 would show as 256.
    spnMargin->setRange(0, 256);
    spnMargin->setSuffix(QStringLiteral(" px"));
    spnMargin->setValue(initial.Margin);
    crop->addWidget(cmbCrop, 1);
    crop->addWidget(spnMargin);
    // A row of a layout gets no buddy by itself, and without one the mnemonic shows as "&".
    const auto buddyLabel = [this](const char* text, QWidget* buddy) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(buddy);
        return label;
    };
    form->addRow(buddyLabel("&Crop", cmbCrop), crop);
    auto* target = new QHBoxLayout;
    edtTarget = new QLineEdit(initial.Target, this);
    edtTarget->setMinimumWidth(280);
    auto* browse = new QPushButton(QStringLiteral("Br&owse..."), this);
    target->addWidget(edtTarget, 1);
    target->addWidget(browse);
    form->addRow(buddyLabel("&Save as", edtTarget), target);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Export"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);

    const auto marginFollows = [this] { spnMargin->setEnabled(cmbCrop->currentIndex() == 1); };
    // Called once by hand, because the crop entry was chosen before the signal is connected.
    marginFollows();
    connect(cmbCrop, &QComboBox::currentIndexChanged, this, marginFollows);
    // Connected after the initial format is set, so opening the dialog does not rewrite the target
    // it was given.
    connect(cmbFormat, &QComboBox::currentIndexChanged, this, [this] { FormatChanged(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // With a blank target the dialog simply stays open, so an accepted choice has a target
        // that is not empty.
        if (!edtTarget->text().trimmed().isEmpty()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Also serves FormatChanged and Browse, which need only the format. The margin is read even while
// its box is disabled, so it counts only together with Trim.
TAnimatedExportChoice TAnimatedExportDlg::Choice() const {
    TAnimatedExportChoice choice;
    choice.Format = static_cast<TFormat>(cmbFormat->currentIndex());
    choice.What = static_cast<TAnimatedExportChoice::TWhat>(cmbWhat->currentIndex());
    choice.DelayMs = spnDelay->value();
    choice.Transparent = cmbBackground->currentIndex() == 1;
    choice.Trim = cmbCrop->currentIndex() == 1;
    choice.Margin = spnMargin->value();
    choice.Target = edtTarget->text().trimmed();
    return choice;
}

void TAnimatedExportDlg::FormatChanged() {
    // A blank target stays blank; WithEnding would turn it into a bare ".gif".
    if (!edtTarget->text().trimmed().isEmpty())
        edtTarget->setText(WithEnding(edtTarget->text().trimmed(), Choice().Format));
}

void TAnimatedExportDlg::Browse() {
    const TFormat format = Choice().Format;
    QFileDialog dialog(this);
    // Qt's own dialog instead of the platform's, so that resize and PlaceDialog act on the window
    // shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QLatin1String(Filter(format)));
    // Added by the dialog to a name typed without an ending.
    dialog.setDefaultSuffix(QLatin1String(Ending(format)));
    const QFileInfo shown(edtTarget->text());
    // A relative target is resolved against the current folder, so browsing starts where the file
    // would go.
    dialog.setDirectory(shown.absolutePath());
    dialog.selectFile(shown.fileName());
    dialog.resize(640, 400);
    PlaceDialog(dialog, this);
    // Cancelling leaves the target as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtTarget->setText(dialog.selectedFiles().front());
}

std::optional<TAnimatedExportChoice>
TQtDialogs::ChooseAnimatedExport(QWidget* parent, const TAnimatedExportChoice& initial) {
    TAnimatedExportDlg dialog(initial, parent);
    // Placed before exec, which returns only when the dialog is closed. Choice is then read while
    // the dialog and its widgets still exist.
    PlaceDialog(dialog, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

std::unique_ptr<TProgressBox> TQtDialogs::OpenProgress(QWidget* parent, const QString& text) {
    return std::make_unique<TQtProgressBox>(parent, text);
}

} // namespace pelmora
