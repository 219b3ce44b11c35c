#pragma once

#include "core/base/Bitmap24.h"

#include <QHash>
#include <QImage>
#include <QPair>
#include <QWidget>

namespace pelmora {

// Shows a 24-bit picture centred, pixel for pixel, never smoothed. The picture's bytes are
// shown where they lie: the 4-byte row stride of TBitmap24 is the stride QImage expects.
class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);

    // The picture must outlive its showing; nullptr shows nothing.
    void SetPicture(const TBitmap24* picture);
    // Only `area` of the picture shown (in picture pixels) changed: only it is painted again.
    void PictureChanged(const QRect& area);
    // `area` of the picture shows `square` (of the area's size, in the screen's format)
    // instead of the picture's own bytes there, until the picture is set or changed again.
    // Only `area` is painted again; where a square follows another over the same area, only
    // where the two differ.
    void ShowOver(const QImage& square, const QRect& area);
    // `area` of `picture` in the screen's format, as the view paints it.
    static QImage ScreenCopy(const TBitmap24& picture, const QRect& area);
    // Where the picture's corner lies in the view (centred; negative when it is larger).
    QPoint Corner() const;
    // Shows a picture of its own instead (the icon).
    void SetImage(const QImage& image);
    QImage Image() const;

signals:
    void clicked();
    // Its size changed: a picture made for the old size may no longer fill it.
    void resized();
    // Ctrl+wheel: `steps` notches away from the user (in) or towards them (out).
    void zoomed(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const TBitmap24* FPicture = nullptr;
    QImage FImage;
    QImage FOver; // shown over the picture at FOverArea
    QRect FOverArea;
    QImage FPaintBuffer; // the painted part of the picture in the screen's format
    // Where one square differs from the next, by the two squares' cache keys: an animation
    // shows the same few squares in turn, and its figure moves in a small part of them.
    QHash<QPair<qint64, qint64>, QRect> FChanges;
    int FWheel = 0; // a fine wheel's turn towards the next notch
};

} // namespace pelmora
