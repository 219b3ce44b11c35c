// The window's first paint on the demo folder beside its floor: a bare Qt window holding the
// same widgets (the menus, one row of a label and two lists per group with the same entries,
// a view painting a picture of the same size, the frame strip, the view's choices and the
// status bar) with nothing behind them. Each case is timed from constructing the window to the
// end of the first paint of its view, warm (one untimed window first), as the median of ten.

#include "../tests/ui/FakeDialogs.h"
#include "demo/DemoGame.h"
#include "fixture/TempDir.h"
#include "ui/ColorCombo.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

using namespace pelmora;

namespace {

const fixture::TTempDir& DemoFolder() {
    static const auto dir = [] {
        auto made = std::make_unique<fixture::TTempDir>();
        WriteDemoGame(made->Path());
        return made;
    }();
    return *dir;
}

// Sets `painted` once `watched` has been painted.
class TPaintWatch : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) Painted = true;
        return false;
    }
};

// Shows `window` and runs its events until its view was painted; the seconds since `clock`
// started.
double UntilPainted(QWidget& window, QWidget& view, const QElapsedTimer& clock) {
    TPaintWatch watch;
    view.installEventFilter(&watch);
    window.show();
    while (!watch.Painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The filter runs before the paint itself: the events after it finish it.
    QCoreApplication::processEvents();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    view.removeEventFilter(&watch);
    return seconds;
}

// What the floor copies from the real window: its size, its view's size and its lists' entries.
struct TShape {
    QSize Window, View;
    std::vector<QStringList> Items, Colors;
    QStringList Actions, Directions, Scales;
    std::vector<QString> Labels;
};

QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

const TShape& DemoShape() {
    static const TShape shape = [] {
        fixture::TFakeDialogs dialogs;
        TMainForm form(dialogs, DemoFolder().Path());
        form.show();
        QCoreApplication::processEvents();
        TShape s;
        s.Window = form.size();
        s.View = form.imgAnim->size();
        for (std::size_t g = 0; g < form.ItemCombos.size(); ++g) {
            s.Items.push_back(Entries(*form.ItemCombos[g]));
            s.Colors.push_back(Entries(*form.ColorCombos[g]));
            s.Labels.push_back(form.GroupLabels[g]->text());
        }
        s.Actions = Entries(*form.cmbAction);
        s.Directions = Entries(*form.cmbDirection);
        s.Scales = Entries(*form.cmbScale);
        return s;
    }();
    return shape;
}

class TPictureWidget : public QWidget {
public:
    QImage Picture;
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, Picture);
    }
};

// The floor: the same widgets, laid out alike, holding the same texts, with no data behind them.
struct TBareWindow : QMainWindow {
    TPictureWidget* View = nullptr;
    explicit TBareWindow(const TShape& s) {
        for (const char* menu : {"&File", "&View", "&Help"}) {
            QMenu* m = menuBar()->addMenu(QString::fromLatin1(menu));
            for (int i = 0; i < 5; ++i)
                m->addAction(QStringLiteral("Item %1").arg(i));
        }
        auto* central = new QWidget(this);
        auto* columns = new QHBoxLayout(central);
        auto* scroll = new QScrollArea(central);
        scroll->setFixedWidth(321);
        auto* rows = new QWidget;
        for (std::size_t g = 0; g < s.Items.size(); ++g) {
            const int y = 22 * static_cast<int>(g);
            (new QLabel(s.Labels[g], rows))->move(5, y + 10);
            auto* item = new QComboBox(rows);
            item->setGeometry(80, y + 5, 150, 18);
            item->addItems(s.Items[g]);
            auto* color = new QComboBox(rows);
            color->setGeometry(235, y + 5, 50, 18);
            color->addItems(s.Colors[g]);
        }
        rows->setMinimumSize(285, 22 * static_cast<int>(s.Items.size()) + 10);
        scroll->setWidget(rows);
        columns->addWidget(scroll);
        auto* right = new QVBoxLayout;
        columns->addLayout(right, 1);
        View = new TPictureWidget;
        View->Picture = QImage(s.View, QImage::Format_RGB32);
        View->Picture.fill(Qt::black);
        right->addWidget(View, 1);
        auto* strip = new QHBoxLayout;
        for (auto icon :
             {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaPlay,
              QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward}) {
            auto* b = new QToolButton;
            b->setIcon(style()->standardIcon(icon));
            strip->addWidget(b);
        }
        strip->addWidget(new QSlider(Qt::Horizontal), 1);
        strip->addWidget(new QLabel(QStringLiteral("1 / 5")));
        strip->addWidget(new QDoubleSpinBox);
        right->addLayout(strip);
        auto* choices = new QWidget;
        choices->setFixedHeight(89);
        for (const auto* list : {&s.Actions, &s.Directions, &s.Scales}) {
            auto* combo = new QComboBox(choices);
            combo->addItems(*list);
        }
        new QPushButton(QStringLiteral("..."), choices);
        new QCheckBox(QStringLiteral("Animate?"), choices);
        for (const char* text : {"Action", "Direction", "Scale", "Background"})
            new QLabel(QString::fromLatin1(text), choices);
        right->addWidget(choices);
        setCentralWidget(central);
        statusBar()->addWidget(new QLabel(QStringLiteral("Frame 1 of 5")), 1);
        statusBar()->addPermanentWidget(new QLabel);
        resize(s.Window);
    }
};

void Report(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["ms"] = seconds * 1e3;
}

void BM_FirstPaintBare(benchmark::State& state) {
    const TShape& shape = DemoShape();
    {
        TBareWindow warm(shape);
        QElapsedTimer clock;
        clock.start();
        UntilPainted(warm, *warm.View, clock);
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TBareWindow window(shape);
        Report(state, UntilPainted(window, *window.View, clock));
    }
}

void BM_FirstPaintWindow(benchmark::State& state) {
    fixture::TFakeDialogs dialogs;
    DemoShape();
    {
        TMainForm warm(dialogs, DemoFolder().Path());
        QElapsedTimer clock;
        clock.start();
        UntilPainted(warm, *warm.imgAnim, clock);
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TMainForm form(dialogs, DemoFolder().Path());
        Report(state, UntilPainted(form, *form.imgAnim, clock));
    }
}

BENCHMARK(BM_FirstPaintBare)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
