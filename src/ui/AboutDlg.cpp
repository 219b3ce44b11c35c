#include "ui/AboutDlg.h"

#include "ui/Dialogs.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelmora {

TAboutTexts BuildAboutTexts() {
    return {QStringLiteral(PELMORA_ABOUT_AUTHOR_LINE), QStringLiteral(PELMORA_ABOUT_AUTHOR_EMAIL),
            QStringLiteral(PELMORA_ABOUT_CREDIT_LINE), QStringLiteral(PELMORA_ABOUT_CREDIT_HOME)};
}

namespace {
QLabel* ArialLabel(const QString& text, QWidget* parent, int x, int y, int pixelSize = 11,
                   bool bold = false) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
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
    label->adjustSize();
    label->setCursor(Qt::PointingHandCursor);
}
} // namespace

TAboutDlg::TAboutDlg(TDialogs& dialogs, const TAboutTexts& texts, QWidget* parent)
    : QDialog(parent), FDialogs(dialogs), FTexts(texts) {
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(468, 169);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(11);
    setFont(windowFont);

    auto* panel = new QFrame(this);
    panel->setGeometry(4, 4, 113, 161);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(2);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);
    panel->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    Image1 = new QLabel(panel);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/pelmora/about.png")));
    panelLayout->addWidget(Image1);

    Label1 = ArialLabel(QStringLiteral("Pelmora"), this, 124, 4, 16, true);
    Label10 = ArialLabel(QStringLiteral("v0.6"), this, 436, 6);
    Label2 = ArialLabel(texts.AuthorLine, this, 124, 32);
    ArialLabel(QStringLiteral("email:"), this, 144, 52);
    Label5 = ArialLabel(texts.AuthorEmail, this, 212, 52);
    MakeLink(Label5, Qt::blue, true);
    ArialLabel(QStringLiteral("home page:"), this, 144, 72);
    Label6 = ArialLabel(QStringLiteral("(none at the moment)"), this, 212, 72);
    MakeLink(Label6, Qt::black, false);
    Label7 = ArialLabel(texts.CreditLine, this, 124, 96);
    ArialLabel(QStringLiteral("home page:"), this, 144, 116);
    Label9 = ArialLabel(texts.CreditHomePage, this, 212, 116);
    MakeLink(Label9, Qt::blue, true);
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
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label5) Label5Click();
        if (watched == Label6) Label6Click();
        if (watched == Label9) Label9Click();
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutDlg::Label5Click() {
    FDialogs.OpenUrl(QStringLiteral("mailto:") + FTexts.AuthorEmail);
}

void TAboutDlg::Label9Click() {
    FDialogs.OpenUrl(FTexts.CreditHomePage);
}

} // namespace pelmora
