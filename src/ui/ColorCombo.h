#pragma once

#include <QComboBox>
#include <functional>

namespace pelmora {

// A tint list: an owner-drawn drop-down list whose entries are 16 pixels high. The drawing of
// every entry, in the list and in the closed field alike, is the owner's (DrawEntry).
class TColorCombo : public QComboBox {
    Q_OBJECT
public:
    // Draws entry `index` into `rect`; the painter is prepared with the fill and text colours
    // and the rectangle already filled.
    using TDrawEntry = std::function<void(TColorCombo&, int index, QPainter&, const QRect& rect)>;

    TColorCombo(int tag, TDrawEntry drawEntry, QWidget* parent = nullptr);
    int Tag() const { return FTag; }
    void DrawEntry(int index, QPainter& painter, const QRect& rect, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FTag;
    TDrawEntry FDrawEntry;
};

} // namespace pelmora
