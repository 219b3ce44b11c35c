#include "ui/NameTips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace pelmora {

QString NameTip(const QString& name) {
    return name;
}

void ShowName(QLabel* label, const QString& name, int room) {
    const QFontMetrics metrics = label->fontMetrics();
    if (metrics.horizontalAdvance(name) <= room) {
        label->setText(name);
        label->setToolTip(QString());
        return;
    }
    label->setText(metrics.elidedText(name, Qt::ElideRight, room));
    label->setToolTip(NameTip(name));
    label->resize(room, label->height());
}

void TipCutEntries(QComboBox* combo, const std::function<QString(int)>& more) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const int room =
        combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .width();
    const QFontMetrics metrics = combo->fontMetrics();
    bool any = false;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        QStringList lines;
        if (metrics.horizontalAdvance(text) > room) lines << NameTip(text);
        if (more)
            if (const QString line = more(i); !line.isEmpty()) lines << line;
        if (lines.isEmpty()) continue;
        combo->setItemData(i, lines.join(QLatin1Char('\n')), Qt::ToolTipRole);
        any = true;
    }
    if (!any) return;
    const auto follow = [combo] {
        combo->setToolTip(combo->currentData(Qt::ToolTipRole).toString());
    };
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, follow);
    follow();
}

} // namespace pelmora
