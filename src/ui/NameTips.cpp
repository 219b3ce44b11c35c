#include "ui/NameTips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStandardItemModel>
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
// The list's entries with a tooltip made for an entry when a view asks for it: measuring and
// describing thousands of entries up front would hold up the window's first picture. It is the
// list's own model rather than a proxy over it: a proxy's many connections, made for every
// list of the window, cost more than the tooltips themselves.
class TTipsOnDemand : public QStandardItemModel {
public:
    TTipsOnDemand(std::function<QString(int)> tip, QObject* parent)
        : QStandardItemModel(0, 1, parent), FTip(std::move(tip)) {}
    void SetTip(std::function<QString(int)> tip) { FTip = std::move(tip); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole && index.isValid())
            if (QString tip = FTip(index.row()); !tip.isEmpty()) return tip;
        return QStandardItemModel::data(index, role);
    }

private:
    std::function<QString(int)> FTip;
};
} // namespace

void TipEntriesOnDemand(QComboBox* combo, std::function<QString(int)> tip) {
    if (auto* tips = dynamic_cast<TTipsOnDemand*>(combo->model())) {
        tips->SetTip(std::move(tip));
        return;
    }
    auto* tips = new TTipsOnDemand(std::move(tip), combo);
    const int current = combo->currentIndex();
    // Entries already in the list move over; the list deletes the model it owned.
    if (auto* entries = qobject_cast<QStandardItemModel*>(combo->model());
        entries && entries->rowCount() > 0) {
        tips->setColumnCount(0);
        tips->appendColumn(entries->takeColumn(0));
    }
    combo->setModel(tips);
    if (current >= 0) combo->setCurrentIndex(current);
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
