#pragma once

#include <QDialog>

class QLabel;

namespace pelmora {

class TDialogs;

// The texts the About box shows; they come with the build. An empty address is no link: its
// place shows "(none at the moment)" and a click there does nothing.
struct TAboutTexts {
    QString AuthorLine;
    QString AuthorEmail;
    QString CreditLine;
    QString CreditHomePage;
};
// The build's texts; without settings, the program's name, version and licence, a thanks for
// the file formats, and no addresses.
TAboutTexts BuildAboutTexts();

// A small fixed dialog naming the program, created once and shown modally on demand.
class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    TAboutDlg(TDialogs& dialogs, const TAboutTexts& texts, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Image1 = nullptr;

    void Label5Click();
    void Label6Click() {}
    void Label9Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDialogs& FDialogs;
    TAboutTexts FTexts;
};

} // namespace pelmora
