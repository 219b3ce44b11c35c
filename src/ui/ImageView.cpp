#include "ui/ImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace pelmora {

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImageView::SetPicture(const TBitmap24* picture) {
    FPicture = picture;
    setAttribute(Qt::WA_OpaquePaintEvent, picture != nullptr);
    update();
}

void TImageView::PictureChanged(const QRect& area) {
    update(area.translated(Corner()));
}

QPoint TImageView::Corner() const {
    const QSize size = FPicture ? QSize(FPicture->Width(), FPicture->Height()) : FImage.size();
    return {(width() - size.width()) / 2, (height() - size.height()) / 2};
}

void TImageView::SetImage(const QImage& image) {
    FImage = image;
    update();
}

QImage TImageView::Image() const {
    if (!FPicture) return FImage;
    if (!FPicture || FPicture->Width() == 0 || FPicture->Height() == 0) return {};
    return QImage(FPicture->Bits(), FPicture->Width(), FPicture->Height(),
                  static_cast<qsizetype>(FPicture->Stride()), QImage::Format_BGR888);
}

void TImageView::paintEvent(QPaintEvent* event) {
    const QImage image = Image();
    QPainter painter(this);
    if (image.isNull()) {
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            painter.fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QPoint corner = Corner();
    if (FPicture) {
        // The view paints its own background around the picture, so nothing beneath it is
        // painted first.
        const QRegion around = QRegion(event->rect()) - QRect(corner, image.size());
        for (const QRect& r : around)
            painter.fillRect(r, palette().color(QPalette::Window));
    } else {
        painter.drawImage(corner, image);
        return;
    }
    // Drawing converts the picture to the screen's format. Only the part to be painted is
    // converted, by hand into a buffer kept for it: Qt would convert the whole picture, and
    // hand pieces of a large one to other threads, with every frame.
    const QRect part = event->rect().translated(-corner) & image.rect();
    if (part.isEmpty()) return;
    if (FPaintBuffer.width() < part.width() || FPaintBuffer.height() < part.height())
        FPaintBuffer = QImage(std::max(part.width(), FPaintBuffer.width()),
                              std::max(part.height(), FPaintBuffer.height()), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
        const std::uint8_t* in = FPicture->Row(part.y() + y) + 3 * part.x();
        auto* out = reinterpret_cast<QRgb*>(FPaintBuffer.scanLine(y));
        for (int x = 0; x < part.width(); ++x, in += 3)
            out[x] =
                0xFF000000u | (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[1]} << 8) | in[0];
    }
    painter.drawImage(part.topLeft() + corner, FPaintBuffer,
                      QRect(0, 0, part.width(), part.height()));
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void TImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void TImageView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the wheel scrolls whatever holds the view.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A notch is 120; touchpads send small parts of one.
    constexpr int kNotch = 120;
    FWheel += event->angleDelta().y();
    const int steps = FWheel / kNotch;
    FWheel -= steps * kNotch;
    if (steps != 0) emit zoomed(steps);
    event->accept();
}

} // namespace pelmora
