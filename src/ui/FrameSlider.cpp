#include "ui/FrameSlider.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace pelmora {

TFrameSlider::TFrameSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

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
