/*
 * Gathers the About box's texts from the build settings and lays them out in a fixed-size dialog
 * with links that can be clicked. The constructor places the labels at fixed positions, and the
 * event filter turns a left-button release on a link label into that label's click method, which
 * hands the address to TDialogs. The dialog keeps its own copy of the texts for later clicks but
 * only a reference to TDialogs, which must outlive it.
 */
#include "ui/AboutDlg.h"

#include "ui/Dialogs.h"
#include "ui/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelmora {

// PELMORA_VERSION and the four texts come with the build; an empty text takes its default.
TAboutTexts BuildAboutTexts() {
    // Only the author and credit lines go through this; the two addresses may stay empty, which
    // LinkLabel and the click methods take as no link.
    const auto orDefault = [](const char* setting, const QString& fallback) {
        const QString text = QString::fromUtf8(setting);
        return text.isEmpty() ? fallback : text;
    };
    return {
        orDefault(
            PELMORA_ABOUT_AUTHOR_LINE,
            QStringLiteral("Pelmora " PELMORA_VERSION " is free software under the MIT licence")),
        QString::fromUtf8(PELMORA_ABOUT_AUTHOR_EMAIL),
        orDefault(PELMORA_ABOUT_CREDIT_LINE,
                  QStringLiteral("Thanks to the people who documented the game's file formats")),
        QString::fromUtf8(PELMORA_ABOUT_CREDIT_HOME)};
}

namespace {
const QString kNoTarget = QStringLiteral("(none at the moment)");

// adjustSize gives the label the size of its text at once, which the constructor needs to
// right-align the version.
QLabel* ArialLabel(const QString& text, QWidget* parent, int x, int y, int pixelSize = 11,
                   bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setFont(LabelFont(pixelSize, bold));
    label->move(x, y);
    label->adjustSize();
    return label;
}

void MakeLink(QLabel* label, const QColor& color, bool underline) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    QFont font = label->font();
    font.setUnderline(underline);
    label->setFont(font);
    // The underlined font can change the room the text needs, so the label is fitted again.
    label->adjustSize();
    label->setCursor(Qt::PointingHandCursor);
}

// A link to `target`, or the plain "(none at the moment)" where there is none: no hand pointer
// promises a click that does nothing.
QLabel* LinkLabel(const QString& target, QWidget* parent, int x, int y) {
    QLabel* label = ArialLabel(target.isEmpty() ? kNoTarget : target, parent, x, y);
    if (!target.isEmpty()) MakeLink(label, Qt::blue, true);
    return label;
}
} // namespace

TAboutDlg::TAboutDlg(TDialogs& dialogs, const TAboutTexts& texts, QWidget* parent)
    : QDialog(parent), FDialogs(dialogs), FTexts(texts) {
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(468, 169);
    setFont(WindowFont());

    auto* panel = new QFrame(this);
    panel->setGeometry(4, 4, 113, 161);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(2);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);
    // Without this the child widget would not paint its Window colour, and the panel would not be
    // black.
    panel->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    Image1 = new QLabel(panel);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/pelmora/about.png")));
    panelLayout->addWidget(Image1);

    Label1 = ArialLabel(QStringLiteral("Pelmora"), this, 124, 4, 16, true);
    // Made at x 0 only to learn its width: a label 40 wide then moves to 457 - 40 = 417.
    Label10 = ArialLabel(QStringLiteral("v" PELMORA_VERSION), this, 0, 6);
    // The version ends where the design's "v0.6" ends, however long it grows.
    Label10->move(457 - Label10->width(), 6);
    Label2 = ArialLabel(texts.AuthorLine, this, 124, 32);
    ArialLabel(QStringLiteral("email:"), this, 144, 52);
    Label5 = LinkLabel(texts.AuthorEmail, this, 212, 52);
    ArialLabel(QStringLiteral("home page:"), this, 144, 72);
    // Built with an empty target, so it shows the plain text and gets no hand pointer.
    Label6 = LinkLabel(QString(), this, 212, 72);
    Label7 = ArialLabel(texts.CreditLine, this, 124, 96);
    ArialLabel(QStringLiteral("home page:"), this, 144, 116);
    Label9 = LinkLabel(texts.CreditHomePage, this, 212, 116);
    // QLabel has no signal for a plain click, so the dialog watches the labels' events itself.
    for (QLabel* link : {Label5, Label6, Label9})
        link->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setGeometry(388, 140, 75, 25);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    // Esc closes a QDialog by itself (reject); Enter presses the default button.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAboutDlg::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first, as the cast holds only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label5) Label5Click();
        if (watched == Label6) Label6Click();
        if (watched == Label9) Label9Click();
    }
    // Passed on even after a click, so the label still gets the event.
    return QDialog::eventFilter(watched, event);
}

void TAboutDlg::Label5Click() {
    // The filter sits on the label with or without an address, so the test is needed here: an
    // empty one would open a bare "mailto:".
    if (!FTexts.AuthorEmail.isEmpty())
        FDialogs.OpenUrl(QStringLiteral("mailto:") + FTexts.AuthorEmail);
}

void TAboutDlg::Label9Click() {
    if (!FTexts.CreditHomePage.isEmpty()) FDialogs.OpenUrl(FTexts.CreditHomePage);
}

} // namespace pelmora
