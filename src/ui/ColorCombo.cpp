#include "ui/ColorCombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace pelmora {

namespace {
constexpr int kEntryHeight = 16;

class TColorEntryDelegate : public QStyledItemDelegate {
public:
    explicit TColorEntryDelegate(TColorCombo& combo) : QStyledItemDelegate(&combo), FCombo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kEntryHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        FCombo.DrawEntry(index.row(), *painter, option.rect, selected);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect.adjusted(1, 1, -1, -1);
            focus.state = option.state;
            FCombo.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
    }

private:
    TColorCombo& FCombo;
};
} // namespace

TColorCombo::TColorCombo(int tag, TDrawEntry drawEntry, QWidget* parent)
    : QComboBox(parent), FTag(tag), FDrawEntry(std::move(drawEntry)) {
    setItemDelegate(new TColorEntryDelegate(*this));
}

void TColorCombo::DrawEntry(int index, QPainter& painter, const QRect& rect, bool selected) {
    painter.save();
    const QPalette& pal = palette();
    painter.fillRect(rect, selected ? pal.highlight() : pal.base());
    painter.setPen(selected ? pal.highlightedText().color() : pal.text().color());
    painter.setFont(font());
    if (index >= 0 && FDrawEntry) FDrawEntry(*this, index, painter, rect);
    painter.restore();
}

void TColorCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawEntry(currentIndex(), painter, field, hasFocus());
}

} // namespace pelmora
