#include "ui/StatusText.h"

#include <QPaintEvent>
#include <QPainter>

namespace pelmora {

namespace {
// Frame texts come round with the animation; a few hundred of them are far more than one
// animation shows.
constexpr qsizetype kKeptLayouts = 512;
} // namespace

TStatusText::TStatusText(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // It paints all of itself, so a new text repaints nothing beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatusText::setText(const QString& text) {
    if (text == FText) return;
    FText = text;
    update();
}

void TStatusText::SetWidest(const QString& widest) {
    FWidest = widest;
    updateGeometry();
}

QSize TStatusText::sizeHint() const {
    return {fontMetrics().horizontalAdvance(FWidest) + 4, fontMetrics().height()};
}

QSize TStatusText::minimumSizeHint() const {
    return sizeHint();
}

void TStatusText::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (FText.isEmpty()) return;
    auto found = FLaidOut.find(FText);
    if (found == FLaidOut.end()) {
        if (FLaidOut.size() >= kKeptLayouts) FLaidOut.clear();
        QStaticText laidOut(FText);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font());
        found = FLaidOut.insert(FText, laidOut);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    if (FLineHeight < 0) FLineHeight = fontMetrics().height();
    const int top = (height() - FLineHeight) / 2;
    painter.drawStaticText(2, top, *found);
}

void TStatusText::changeEvent(QEvent* event) {
    // Laid-out texts and the line's height hold for the font they were made with.
    if (event->type() == QEvent::FontChange) {
        FLaidOut.clear();
        FLineHeight = -1;
    }
    QWidget::changeEvent(event);
}

} // namespace pelmora
