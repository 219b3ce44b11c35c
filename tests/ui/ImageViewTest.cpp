#include "ui/ImageView.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>
#include <vector>

using namespace pelmora;

namespace {
// The rectangles a widget is asked to paint.
class TPaintLog : public QObject {
public:
    std::vector<QRect> Rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// A 40 x 30 square on white with one block of ink.
QImage Square(const QRect& block, QColor ink = Qt::black) {
    QImage square(40, 30, QImage::Format_RGB32);
    square.fill(Qt::white);
    QPainter(&square).fillRect(block, ink);
    return square;
}

// `picture` with `square` drawn over it at `at`.
QImage Over(const TBitmap24& picture, const QImage& square, QPoint at) {
    QImage shown = QImage(picture.Bits(), picture.Width(), picture.Height(),
                          static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888)
                       .convertToFormat(QImage::Format_RGB32);
    QPainter(&shown).drawImage(at, square);
    return shown;
}

// What the window shows: its backing store as painted, not painted afresh.
QImage Shown(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
} // namespace

// A square shown over the square before it, over the same area, is painted only where the two
// differ: after any series of squares the view must show the last one over its picture.
TEST(ImageView, ASquareAfterAnotherPaintsOnlyWhereTheyDifferAndShowsTheLast) {
    TBitmap24 picture(64, 48);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < 3 * picture.Width(); ++x)
            picture.Row(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
    TImageView view;
    view.resize(64, 48); // the picture fills it: the view's corner is the picture's
    view.SetPicture(&picture);
    view.show();
    QApplication::processEvents();
    TPaintLog log;
    view.installEventFilter(&log);

    const QRect area(10, 12, 40, 30), other(4, 2, 40, 30);
    const QImage a = Square({5, 4, 3, 2});
    const QImage b = Square({20, 10, 4, 6});
    const QImage bRed = Square({20, 10, 4, 6}, Qt::red);
    const QImage aCopy = a.copy(); // the same pixels in an image of its own
    const QRect bothBlocks(QPoint(15, 16), QPoint(33, 27)); // a's block and b's, in the view
    struct TStep {
        const char* Name;
        std::vector<const QImage*> Squares; // shown in turn before the view paints
        QRect Area;
        std::vector<QRect> Painted; // in the view
    };
    const TStep steps[] = {
        {"a first square: all of its area", {&a}, area, {area}},
        {"the same square again: nothing", {&a}, area, {}},
        {"an equal square of its own: nothing", {&aCopy}, area, {}},
        {"another square: where either block lies", {&b}, area, {bothBlocks}},
        {"the same place in another colour: that block alone", {&bRed}, area, {{30, 22, 4, 6}}},
        {"two squares before one paint: the last shows", {&a, &b}, area, {bothBlocks}},
        {"back to the first square", {&a}, area, {bothBlocks}},
        {"another area: the old area and the new", {&a}, other, {area.united(other)}},
    };
    for (const TStep& step : steps) {
        log.Rects.clear();
        for (const QImage* square : step.Squares)
            view.ShowOver(*square, step.Area);
        QApplication::processEvents();
        EXPECT_EQ(log.Rects, step.Painted) << step.Name;
        EXPECT_EQ(Shown(view), Over(picture, *step.Squares.back(), step.Area.topLeft()))
            << step.Name;
    }

    // A changed picture is painted whole where it changed, whatever square was shown there.
    log.Rects.clear();
    view.PictureChanged(area);
    view.ShowOver(b, area);
    QApplication::processEvents();
    EXPECT_EQ(log.Rects, std::vector<QRect>{area.united(other)});
    EXPECT_EQ(Shown(view), Over(picture, b, area.topLeft()));
}
