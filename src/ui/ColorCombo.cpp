/*
 * Draws a combo box whose entries are painted by a callback, both in the open list and in the
 * closed field. The delegate and paintEvent meet in DrawEntry, which prepares the painter and then
 * calls the owner. A hue shown over the closed field is separate state: it replaces the field's
 * picture and tool tip but leaves the current index and the open list alone.
 */
#include "ui/ColorCombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace pelmora {

namespace {
constexpr int kEntryHeight = 16;
constexpr int kFrame = 2;
constexpr int kArrowWidth = 8;

class TColorEntryDelegate : public QStyledItemDelegate {
public:
    explicit TColorEntryDelegate(TColorCombo& combo) : QStyledItemDelegate(&combo), FCombo(combo) {}

    // The width is the view's own; the height is fixed, whatever the font or style.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), kEntryHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        FCombo.DrawEntry(index.row(), *painter, option.rect, selected);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Drawn after the entry and one pixel inside it, or the entry's fill would cover it.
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
    // Each new current entry brings its own tip. While a hue is shown, ShowTip keeps the hue's tip
    // instead.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { ShowTip(); });
}

void TColorCombo::showPopup() {
    // Giving the delegate makes the open list's view, which a window of many groups would
    // otherwise make for every list before its first picture.
    if (!FDelegateGiven) {
        // The combo is the delegate's parent and deletes it; the flag keeps later openings from
        // making another.
        setItemDelegate(new TColorEntryDelegate(*this));
        FDelegateGiven = true;
    }
    QComboBox::showPopup();
}

void TColorCombo::ShowTip() {
    // Reads FHued and FHueTip, so callers must set both before calling it. With no current entry
    // the data is empty and the tip is cleared.
    setToolTip(FHued ? FHueTip : itemData(currentIndex(), Qt::ToolTipRole).toString());
}

void TColorCombo::ShowHue(const QColor& swatch, const QString& tip) {
    FHued = true;
    FHueSwatch = swatch;
    FHueTip = tip;
    ShowTip();
    update();
}

void TColorCombo::ClearHue() {
    if (!FHued) return;
    FHued = false;
    FHueSwatch = QColor();
    FHueTip.clear();
    ShowTip();
    update();
}

QRect TColorCombo::FieldRect() const {
    // At 50 pixels wide the field starts at 2 and is 50 - 4 - 8 = 38 wide, ending where paintEvent
    // puts the arrow: 50 - 2 - 8 = 40.
    return QRect(kFrame, kFrame, width() - 2 * kFrame - kArrowWidth, height() - 2 * kFrame);
}

void TColorCombo::DrawEntry(int index, QPainter& painter, const QRect& rect, bool selected) {
    // Saved and restored around the callback, so pens, fonts or clipping set for one entry do not
    // reach the next.
    painter.save();
    const QPalette& pal = palette();
    painter.fillRect(rect, selected ? pal.highlight() : pal.base());
    painter.setPen(selected ? pal.highlightedText().color() : pal.text().color());
    painter.setFont(font());
    // An index of -1, a list with no current entry, leaves just the filled rectangle.
    if (index >= 0 && FDrawEntry) FDrawEntry(*this, index, painter, rect);
    painter.restore();
}

void TColorCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style's own arrow button would leave half of the 50 pixels to the entry: the frame
    // comes from the style, the arrow is drawn small beside the field.
    option.subControls = QStyle::SC_ComboBoxFrame;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(width() - kFrame - kArrowWidth, 0, kArrowWidth, height());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    // A hue without a valid swatch changes the tool tip alone; the current entry is still drawn.
    if (FHued && FHueSwatch.isValid())
        painter.fillRect(FieldRect(), FHueSwatch);
    else
        DrawEntry(currentIndex(), painter, FieldRect(), hasFocus());
}

} // namespace pelmora
