#include "ui/FrameSlider.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace pelmora {

TFrameSlider::TFrameSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

bool TFrameSlider::event(QEvent* event) {
    const bool handled = QSlider::event(event);
    // Styles clear the attribute as they polish a slider.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

void TFrameSlider::paintEvent(QPaintEvent* event) {
    {
        // What the window would paint beneath it: the strip and its panels fill nothing.
        QPainter painter(this);
        painter.setBrushOrigin(-mapTo(window(), QPoint(0, 0)));
        painter.fillRect(event->rect(), palette().brush(QPalette::Window));
    }
    QSlider::paintEvent(event);
}

QRect TFrameSlider::HandleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void TFrameSlider::sliderChange(SliderChange change) {
    if (change != SliderValueChange || !isVisible()) {
        QSlider::sliderChange(change);
        FHandle = HandleRect();
        return;
    }
    // A style may draw the groove up to the handle in another colour; what lies between the
    // two places of the handle is painted too. Styles that draw outside the handle's own
    // rectangle (a focus frame, a shadow) get a few pixels' margin.
    const QRect now = HandleRect();
    const QRect span = (FHandle.isNull() ? now : FHandle.united(now)).adjusted(-3, -3, 3, 3);
    FHandle = now;
    update(QRect(span.left(), 0, span.width(), height()));
}

void TFrameSlider::resizeEvent(QResizeEvent* event) {
    QSlider::resizeEvent(event);
    FHandle = HandleRect();
}

} // namespace pelmora
