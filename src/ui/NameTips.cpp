#include "ui/NameTips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QIdentityProxyModel>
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

namespace {
// The list's own entries with a tooltip made for an entry when a view asks for it: measuring
// and describing thousands of entries up front would hold up the window's first picture.
class TTipsOnDemand : public QIdentityProxyModel {
public:
    TTipsOnDemand(std::function<QString(int)> tip, QObject* parent)
        : QIdentityProxyModel(parent), FTip(std::move(tip)) {}
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole && index.isValid())
            if (QString tip = FTip(index.row()); !tip.isEmpty()) return tip;
        return QIdentityProxyModel::data(index, role);
    }

private:
    std::function<QString(int)> FTip;
};
} // namespace

void TipEntriesOnDemand(QComboBox* combo, std::function<QString(int)> tip) {
    QAbstractItemModel* entries = combo->model();
    auto* tips = new TTipsOnDemand(std::move(tip), combo);
    // The list deletes a model it owns when it takes another.
    entries->setParent(tips);
    tips->setSourceModel(entries);
    const int current = combo->currentIndex();
    combo->setModel(tips);
    combo->setCurrentIndex(current);
}

void TipCutEntries(QComboBox* combo, std::function<QString(int)> more) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const int room =
        combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .width();
    TipEntriesOnDemand(
        combo, [combo, room, metrics = combo->fontMetrics(), more = std::move(more)](int i) {
            const QString text = combo->itemText(i);
            QStringList lines;
            if (metrics.horizontalAdvance(text) > room) lines << NameTip(text);
            if (more)
                if (const QString line = more(i); !line.isEmpty()) lines << line;
            return lines.join(QLatin1Char('\n'));
        });
    const auto follow = [combo] {
        combo->setToolTip(combo->currentData(Qt::ToolTipRole).toString());
    };
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, follow);
    follow();
}

} // namespace pelmora
