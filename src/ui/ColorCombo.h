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

    // While a game hue colours the group, the closed list shows `swatch` (when valid) in place
    // of the current entry, and `tip` as its tool tip; the open list is drawn as always.
    void ShowHue(const QColor& swatch, const QString& tip);
    // Back to the current entry and its own tool tip.
    void ClearHue();
    bool ShowsHue() const { return FHued; }

    // Opens the list, its entries drawn by DrawEntry.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FTag;
    TDrawEntry FDrawEntry;
    bool FHued = false;
    bool FDelegateGiven = false;
    QColor FHueSwatch;
    QString FHueTip;
    void ShowTip();
};

} // namespace pelmora
