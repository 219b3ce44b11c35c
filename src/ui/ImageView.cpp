#include "ui/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

namespace pelmora {

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImageView::SetPicture(const TBitmap24* picture) {
    FPicture = picture;
    update();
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

void TImageView::paintEvent(QPaintEvent*) {
    const QImage image = Image();
    if (image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QPoint corner((width() - image.width()) / 2, (height() - image.height()) / 2);
    painter.drawImage(corner, image);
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

} // namespace pelmora
