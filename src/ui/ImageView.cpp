#include "ui/ImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pelmora {

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImageView::SetPicture(const TBitmap24* picture) {
    FPicture = picture;
    FOver = QImage();
    FChanges.clear();
    setAttribute(Qt::WA_OpaquePaintEvent, picture != nullptr);
    update();
}

void TImageView::PictureChanged(const QRect& area) {
    if (!FOver.isNull()) {
        update(FOverArea.translated(Corner()));
        FOver = QImage();
    }
    update(area.translated(Corner()));
}

namespace {
// The smallest rectangle holding every pixel where `a` and `b` differ; empty where none does.
// Both are of one size, with four bytes a pixel.
QRect Difference(const QImage& a, const QImage& b) {
    const int w = a.width(), h = a.height();
    const auto bytes = static_cast<std::size_t>(w) * 4;
    const auto same = [&](int y) {
        return std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) == 0;
    };
    int top = 0;
    while (top < h && same(top))
        ++top;
    if (top == h) return {};
    int bottom = h - 1;
    while (same(bottom))
        --bottom;
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int x = 0;
        while (x < left && ra[x] == rb[x])
            ++x;
        left = x;
        int r = w - 1;
        while (r > right && ra[r] == rb[r])
            --r;
        right = r;
    }
    return {QPoint(left, top), QPoint(right, bottom)};
}
} // namespace

void TImageView::ShowOver(const QImage& square, const QRect& area) {
    QRect changed = area;
    // The screen holds the square shown last (or will once the paint already asked for runs):
    // of the next square over the same area, only what differs from it is painted.
    if (!FOver.isNull() && FOverArea == area && FOver.size() == square.size() &&
        FOver.format() == square.format() && square.depth() == 32) {
        const QPair<qint64, qint64> pair(FOver.cacheKey(), square.cacheKey());
        auto found = FChanges.constFind(pair);
        if (found == FChanges.cend()) {
            constexpr qsizetype kMostKept = 1024;
            if (FChanges.size() >= kMostKept) FChanges.clear();
            found = FChanges.insert(pair, Difference(FOver, square));
        }
        changed = found->translated(area.topLeft());
    } else if (!FOver.isNull() && FOverArea != area) {
        update(FOverArea.translated(Corner()));
    }
    FOver = square;
    FOverArea = area;
    if (!changed.isEmpty()) update(changed.translated(Corner()));
}

namespace {
void ToScreen(const TBitmap24& picture, const QRect& part, QImage& out) {
    for (int y = 0; y < part.height(); ++y) {
        const std::uint8_t* in = picture.Row(part.y() + y) + 3 * part.x();
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < part.width(); ++x, in += 3)
            row[x] =
                0xFF000000u | (std::uint32_t{in[2]} << 16) | (std::uint32_t{in[1]} << 8) | in[0];
    }
}
} // namespace

QImage TImageView::ScreenCopy(const TBitmap24& picture, const QRect& area) {
    QImage out(area.size(), QImage::Format_RGB32);
    ToScreen(picture, area, out);
    return out;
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
    const QImage picture(FPicture->Bits(), FPicture->Width(), FPicture->Height(),
                         static_cast<qsizetype>(FPicture->Stride()), QImage::Format_BGR888);
    if (FOver.isNull()) return picture;
    QImage shown = picture.copy();
    for (int y = 0; y < FOverArea.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(FOver.constScanLine(y));
        std::uint8_t* out = shown.scanLine(FOverArea.y() + y) + 3 * FOverArea.x();
        for (int x = 0; x < FOverArea.width(); ++x, out += 3)
            out[0] = static_cast<std::uint8_t>(qBlue(in[x])),
            out[1] = static_cast<std::uint8_t>(qGreen(in[x])),
            out[2] = static_cast<std::uint8_t>(qRed(in[x]));
    }
    return shown;
}

void TImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QSize size = FPicture ? QSize(FPicture->Width(), FPicture->Height()) : FImage.size();
    if (size.isEmpty()) {
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            painter.fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QPoint corner = Corner();
    if (!FPicture) {
        painter.drawImage(corner, FImage);
        return;
    }
    // An animated frame come round again asks for its square alone: one copy, no regions.
    const QRect asked = event->rect().translated(-corner);
    if (!FOver.isNull() && FOverArea.contains(asked)) {
        painter.drawImage(event->rect().topLeft(), FOver, asked.translated(-FOverArea.topLeft()));
        return;
    }
    // The view paints its own background around the picture, so nothing beneath it is
    // painted first.
    const QRect shown(QPoint(0, 0), size);
    const QRegion around = QRegion(event->rect()) - shown.translated(corner);
    for (const QRect& r : around)
        painter.fillRect(r, palette().color(QPalette::Window));
    // The square shown over the picture is in the screen's format already.
    QRegion rest = QRegion(event->rect().translated(-corner) & shown);
    if (!FOver.isNull()) {
        const QRect over = event->rect().translated(-corner) & FOverArea;
        if (!over.isEmpty())
            painter.drawImage(over.topLeft() + corner, FOver,
                              over.translated(-FOverArea.topLeft()));
        rest -= FOverArea;
    }
    // Drawing converts the picture to the screen's format. Only the part to be painted is
    // converted, by hand into a buffer kept for it: Qt would convert the whole picture, and
    // hand pieces of a large one to other threads, with every frame.
    for (const QRect& part : rest) {
        if (FPaintBuffer.width() < part.width() || FPaintBuffer.height() < part.height())
            FPaintBuffer =
                QImage(std::max(part.width(), FPaintBuffer.width()),
                       std::max(part.height(), FPaintBuffer.height()), QImage::Format_RGB32);
        ToScreen(*FPicture, part, FPaintBuffer);
        painter.drawImage(part.topLeft() + corner, FPaintBuffer,
                          QRect(0, 0, part.width(), part.height()));
    }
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
