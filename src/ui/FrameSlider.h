#pragma once

#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QSlider>

namespace pelmora {

// The frame strip's slider, which moves with every animated frame: a new position paints only
// where its handle was and where it is now, not the whole groove again, and it paints the
// window's background beneath itself, so nothing behind it is painted with every frame.
class TFrameSlider : public QSlider {
    Q_OBJECT
public:
    explicit TFrameSlider(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // All that the slider's looks depend on besides the handle's place.
    struct TLooks {
        QSize Size;
        const QStyle* Style = nullptr;
        qint64 Palette = 0;
        qreal Ratio = 1;
        int State = 0;
        int Active = 0;
        int Minimum = 0;
        int Maximum = 0;
        bool UpsideDown = false;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        QPoint Origin; // the window's corner, for a patterned background
        bool operator==(const TLooks&) const = default;
    };
    QRect HandleRect() const;
    TLooks FLooks;
    QHash<int, QPixmap> FDrawn; // the whole slider by the handle's place
    QRect FHandle;              // where the handle was last placed
    QHash<int, QRect> FHandles; // where the style places it, by value
};

} // namespace pelmora
