#include "ui/FrameSlider.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionSlider>

namespace pelmora {

TFrameSlider::TFrameSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

bool TFrameSlider::event(QEvent* event) {
    const bool handled = QSlider::event(event);
    // Styles clear the attribute as they polish a slider.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        FHandles.clear();
    }
    return handled;
}

void TFrameSlider::paintEvent(QPaintEvent* event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
    const qreal ratio = devicePixelRatioF();
    // The whole slider as drawn for each place of its handle is kept, for as long as nothing
    // else of its looks changes: the animation shows the same few places over and over.
    const TLooks looks{size(),
                       style(),
                       palette().cacheKey(),
                       ratio,
                       static_cast<int>(option.state),
                       static_cast<int>(option.activeSubControls),
                       minimum(),
                       maximum(),
                       option.upsideDown,
                       option.direction,
                       -mapTo(window(), QPoint(0, 0))};
    if (!(looks == FLooks)) {
        FDrawn.clear();
        FLooks = looks;
    }
    auto drawn = FDrawn.find(option.sliderPosition);
    if (drawn == FDrawn.end()) {
        constexpr qsizetype kMostKept = 512;
        if (FDrawn.size() >= kMostKept) FDrawn.clear();
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        QPainter painter(&picture);
        // What the window would paint beneath it: the strip and its panels fill nothing.
        painter.setBrushOrigin(looks.Origin);
        painter.fillRect(rect(), palette().brush(QPalette::Window));
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
        painter.end();
        drawn = FDrawn.insert(option.sliderPosition, picture);
    }
    QPainter painter(this);
    painter.drawPixmap(
        event->rect(), *drawn,
        QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
}

QRect TFrameSlider::HandleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void TFrameSlider::sliderChange(SliderChange change) {
    if (change != SliderValueChange || !isVisible()) {
        QSlider::sliderChange(change);
        FHandles.clear();
        FHandle = HandleRect();
        return;
    }
    // A style may draw the groove up to the handle in another colour; what lies between the
    // two places of the handle is painted too. Styles that draw outside the handle's own
    // rectangle (a focus frame, a shadow) get a few pixels' margin.
    // The style places the handle for the same few values over and over.
    auto placed = FHandles.find(sliderPosition());
    if (placed == FHandles.end()) {
        constexpr qsizetype kMostKept = 512;
        if (FHandles.size() >= kMostKept) FHandles.clear();
        placed = FHandles.insert(sliderPosition(), HandleRect());
    }
    const QRect now = *placed;
    const QRect span = (FHandle.isNull() ? now : FHandle.united(now)).adjusted(-3, -3, 3, 3);
    FHandle = now;
    update(QRect(span.left(), 0, span.width(), height()));
}

void TFrameSlider::resizeEvent(QResizeEvent* event) {
    QSlider::resizeEvent(event);
    FHandles.clear();
    FHandle = HandleRect();
}

} // namespace pelmora
