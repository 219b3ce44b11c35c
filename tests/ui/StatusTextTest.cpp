#include "ui/StatusText.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStaticText>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace pelmora;

namespace {
// A line of text painted straight onto the widget with every paint, as a status text must look.
class TPlainText : public QWidget {
public:
    QString Text;
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
        QStaticText laidOut(Text);
        laidOut.setTextFormat(Qt::PlainText);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawStaticText(2, (height() - fontMetrics().height()) / 2, laidOut);
    }
};

// What the window shows where `w` lies: its backing store as painted, not painted afresh.
QImage Shown(QWidget& window, const QWidget& w) {
    QApplication::processEvents();
    const QRect place(w.mapTo(&window, QPoint(0, 0)), w.size());
    return window.screen()
        ->grabWindow(window.winId(), place.x(), place.y(), place.width(), place.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
} // namespace

// A status text paints again only where its text changed, from texts it kept as painted: after
// any series of texts and looks it must show what a text painted afresh shows.
TEST(StatusText, ShowsWhatATextPaintedAfreshShowsWhateverItShowedBefore) {
    QWidget window;
    auto* kept = new TStatusText(&window);
    auto* plain = new TPlainText;
    plain->setParent(&window);
    kept->setGeometry(0, 0, 180, 20);
    plain->setGeometry(0, 30, 180, 20);
    window.resize(200, 60);
    window.show();
    const auto both = [&](const std::function<void(QWidget&)>& change) {
        change(*kept);
        change(*plain);
    };
    struct TStep {
        const char* Name;
        std::function<void()> Act;
    };
    const auto text = [&](const char* shown) {
        return [&, shown] {
            kept->setText(QString::fromLatin1(shown));
            plain->Text = QString::fromLatin1(shown);
            plain->update();
        };
    };
    const TStep steps[] = {
        {"first text", text("10 / 12")},
        {"a shorter one", text("9 / 12")},
        {"one shown before", text("10 / 12")},
        {"a longer one", text("Frame 100 of 120")},
        {"a shorter one shown before", text("9 / 12")},
        {"none", text("")},
        {"again after none", text("9 / 12")},
        {"other colours",
         [&] {
             both([](QWidget& w) {
                 QPalette p = w.palette();
                 p.setColor(QPalette::Window, Qt::darkBlue);
                 p.setColor(QPalette::WindowText, Qt::yellow);
                 w.setPalette(p);
             });
         }},
        {"a larger font",
         [&] {
             both([](QWidget& w) {
                 QFont f = w.font();
                 f.setPixelSize(15);
                 w.setFont(f);
             });
         }},
        {"a text kept in the old looks", text("10 / 12")},
        {"narrower", [&] { both([](QWidget& w) { w.resize(60, 20); }); }},
    };
    for (const TStep& step : steps) {
        step.Act();
        const QImage seen = Shown(window, *kept);
        EXPECT_EQ(seen, Shown(window, *plain)) << step.Name;
        // The same text painted whole again, from what it kept.
        kept->repaint();
        EXPECT_EQ(Shown(window, *kept), seen) << step.Name;
    }
}

// A screen reader reads the text shown now, as it reads a label's.
TEST(StatusText, TellsScreenReadersTheTextShownNow) {
    TStatusText text;
    text.setText(QStringLiteral("Frame 3 of 8"));
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(&text);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->role(), QAccessible::StaticText);
    EXPECT_EQ(told->text(QAccessible::Name), "Frame 3 of 8");
    text.setText(QStringLiteral("Frame 4 of 8"));
    EXPECT_EQ(told->text(QAccessible::Name), "Frame 4 of 8");
}
