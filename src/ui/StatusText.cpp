#include "ui/StatusText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QtMath>

#include <algorithm>

namespace pelmora {

namespace {
// Frame texts come round with the animation; a few hundred of them are far more than one
// animation shows.
constexpr qsizetype kKeptTexts = 512;
constexpr int kLeft = 2; // where the text starts

// The format of what `painter` paints into: a widget paints into its window's backing store,
// and a text kept in the same format is copied there as it would have been painted.
QImage::Format TargetFormat(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image)
        return static_cast<const QImage*>(device)->format();
    return QImage::Format_ARGB32_Premultiplied;
}

// A screen reader asks for the text when it wants it: a text that changes with every frame
// sends no event (a label's would, each frame).
class TStatusTextAccessible : public QAccessibleWidget {
public:
    explicit TStatusTextAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const TStatusText*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* StatusTextAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(TStatusText::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new TStatusTextAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

TStatusText::TStatusText(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(StatusTextAccessible);
        return true;
    }();
    (void)installed;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // It paints all of itself, so a new text repaints nothing beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatusText::setText(const QString& text) {
    if (text == FText) return;
    FText = text;
    // Only the old text's place and the new one's are painted again; a text not painted yet
    // may reach anywhere.
    const auto kept = FDrawn.constFind(text);
    FShown = kept != FDrawn.cend() ? *kept : QImage();
    const int reach = FPainted < 0 || kept == FDrawn.cend()
                          ? width()
                          : std::max(FPainted, qCeil(kept->width() / kept->devicePixelRatio()));
    update(0, 0, reach, height());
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

const QImage& TStatusText::Drawn(const TLooks& looks) {
    if (!(looks == FLooks)) {
        FDrawn.clear();
        FShown = QImage();
        FLooks = looks;
    }
    if (!FShown.isNull()) return FShown;
    auto found = FDrawn.find(FText);
    if (found != FDrawn.end()) return FShown = *found;
    if (FDrawn.size() >= kKeptTexts) FDrawn.clear();
    // The text's ink may reach past its advance (a slanted or overhanging last glyph).
    const QFontMetrics metrics = fontMetrics();
    const int reach =
        kLeft +
        std::max(metrics.horizontalAdvance(FText), metrics.boundingRect(FText).right() + 1) + 1;
    QImage drawn(QSize(reach, looks.Height) * looks.Ratio, looks.Format);
    drawn.setDevicePixelRatio(looks.Ratio);
    // A font given in points takes the widget's resolution, not the image's.
    drawn.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    drawn.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&drawn);
    painter.setFont(font());
    painter.fillRect(QRect(0, 0, reach, looks.Height), palette().color(QPalette::Window));
    QStaticText laidOut(FText);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawStaticText(kLeft, (looks.Height - metrics.height()) / 2, laidOut);
    painter.end();
    return FShown = *FDrawn.insert(FText, drawn);
}

void TStatusText::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    if (FText.isEmpty()) {
        painter.fillRect(event->rect(), window);
        FPainted = 0;
        return;
    }
    const QImage& drawn =
        Drawn({height(), palette().cacheKey(), devicePixelRatioF(), TargetFormat(painter)});
    const int reach = qCeil(drawn.width() / drawn.devicePixelRatio());
    const QRect text(0, 0, reach, height());
    const QRect copied = event->rect() & text;
    if (!copied.isEmpty())
        painter.drawImage(copied, drawn,
                          QRectF(QPointF(copied.topLeft()) * drawn.devicePixelRatio(),
                                 QSizeF(copied.size()) * drawn.devicePixelRatio()));
    for (const QRect& rest : QRegion(event->rect()) - text)
        painter.fillRect(rest, window);
    FPainted = reach;
}

void TStatusText::changeEvent(QEvent* event) {
    // Painted texts hold for the font they were made with.
    if (event->type() == QEvent::FontChange) {
        FDrawn.clear();
        FShown = QImage();
    }
    QWidget::changeEvent(event);
}

void TStatusText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FPainted = -1;
}

} // namespace pelmora
