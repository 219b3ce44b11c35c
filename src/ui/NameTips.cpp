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
// What a list's entries ask for their tooltips; the list owns it.
class TTipSource : public QObject {
public:
    TTipSource(std::function<QString(int)> tip, QObject* list)
        : QObject(list), Tip(std::move(tip)) {}
    const std::function<QString(int)> Tip;
};

// An entry whose tooltip is made when a view or the list asks for it: measuring and describing
// thousands of entries up front would hold up the window's first picture. The entries go into
// the list's own model: a model or a proxy of its own for each list, with the connections the
// list makes to it, would cost more than the tooltips themselves.
class TTippedEntry : public QStandardItem {
public:
    TTippedEntry(const QString& text, const TTipSource& source)
        : QStandardItem(text), FSource(source) {}
    QVariant data(int role) const override {
        if (role == Qt::ToolTipRole)
            if (QString tip = FSource.Tip(row()); !tip.isEmpty()) return tip;
        return QStandardItem::data(role);
    }

private:
    const TTipSource& FSource;
};
} // namespace

void AddEntriesWithTips(QComboBox* combo, const QStringList& entries,
                        std::function<QString(int)> tip) {
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (!model) {
        // A model of the caller's own: the tooltips are made now.
        const int first = combo->count();
        combo->addItems(entries);
        for (int i = first; i < combo->count(); ++i)
            if (QString text = tip(i); !text.isEmpty())
                combo->setItemData(i, text, Qt::ToolTipRole);
        return;
    }
    const auto* source = new TTipSource(std::move(tip), combo);
    QList<QStandardItem*> items;
    items.reserve(entries.size());
    for (const QString& entry : entries)
        items.append(new TTippedEntry(entry, *source));
    // All in one insertion, as the list's own addItems does: the list's popup lays out again
    // (on a timer) after every insertion.
    model->invisibleRootItem()->insertRows(model->rowCount(), items);
}

void AddCutEntries(QComboBox* combo, const QStringList& entries, std::function<QString(int)> more) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const int room =
        combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .width();
    AddEntriesWithTips(
        combo, entries,
        [combo, room, metrics = combo->fontMetrics(), more = std::move(more)](int i) {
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
