#pragma once

#include <QComboBox>
#include <functional>

namespace pelmora {

// A tint list: an owner-drawn drop-down list whose entries are 16 pixels high. The drawing of
// every entry, in the list and in the closed field alike, is the owner's (DrawEntry). An
// entry's tool tip (Qt::ToolTipRole) shows over it in the open list and over the closed list
// while it is the current one.
class TColorCombo : public QComboBox {
    Q_OBJECT
public:
    // Draws entry `index` into `rect`; the painter is prepared with the fill and text colours
    // and the rectangle already filled.
    using TDrawEntry = std::function<void(TColorCombo&, int index, QPainter&, const QRect& rect)>;

    TColorCombo(int tag, TDrawEntry drawEntry, QWidget* parent = nullptr);
    int Tag() const { return FTag; }
    void DrawEntry(int index, QPainter& painter, const QRect& rect, bool selected);
    // Where the closed list shows its entry: all but the frame and a narrow arrow, so the
    // words "none" and "custom" fit the 50-pixel list the layout gives.
    QRect FieldRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FTag;
    TDrawEntry FDrawEntry;
};

} // namespace pelmora
