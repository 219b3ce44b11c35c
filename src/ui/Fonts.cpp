#include "ui/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace pelmora {

QString StandInFamily() {
    // Asked by name, fontconfig answers with whatever it likes best; the installed families
    // say what is really there.
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"Arial", "Liberation Sans", "Arimo"}) {
        const QString family = QString::fromUtf8(name);
        if (installed.contains(family)) return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont WindowFont() {
    return LabelFont(11);
}

void UseWindowFontEverywhere() {
    const QFont font = WindowFont();
    QApplication::setFont(font);
    // Some platforms keep fonts of their own for these classes.
    for (const char* kind : {"QMenu", "QMenuBar", "QMessageBox"})
        QApplication::setFont(font, kind);
}

QFont LabelFont(int pixelSize, bool bold) {
    QFont font(StandInFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace pelmora
