#pragma once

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
    QRect HandleRect() const;
    QRect FHandle; // where the handle was last placed
};

} // namespace pelmora
