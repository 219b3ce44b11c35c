// The animating window's cost per frame beside its floor: a bare Qt window whose only widget
// paints a picture of the view's size, refilled and repainted at the same pace. Both run on
// the demo folder's dressed character, at the window's start size and at 1500 x 900; the
// reported time is the process's CPU time per shown frame. Each is measured alone, and then
// both in turns for their ratio. The last cases leave the window
// and a bare one standing still, where they should cost nothing at all.

#include "../tests/ui/FakeDialogs.h"
#include "demo/DemoGame.h"
#include "fixture/TempDir.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <memory>

using namespace pelmora;

namespace {

constexpr int kPaceMs = 10;
constexpr int kFrames = 500;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the event loop until `frames` more frames were counted; the CPU seconds it took.
double CpuForFrames(const int& counted, int frames) {
    const int until = counted + frames;
    const double start = ProcessCpuSeconds();
    while (counted < until)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return ProcessCpuSeconds() - start;
}

// Lets a freshly shown window settle: its first paints and layouts are not what is measured.
void Settle(int milliseconds = 300) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

const fixture::TTempDir& DemoFolder() {
    static const auto dir = [] {
        auto made = std::make_unique<fixture::TTempDir>();
        WriteDemoGame(made->Path());
        return made;
    }();
    return *dir;
}

struct TDressedWindow {
    fixture::TFakeDialogs Dialogs;
    std::unique_ptr<TMainForm> Form;
    explicit TDressedWindow(int width, int height) {
        Form = std::make_unique<TMainForm>(Dialogs, DemoFolder().Path());
        if (width > 0) Form->resize(width, height);
        Form->show();
        Form->LoadCharacterFile(QString::fromStdString(DemoFolder().Path() + "/demo.plm"));
        Form->SetPace(kPaceMs);
        Settle();
    }
};

// The floor's one widget: paints its picture where it lies, as any Qt program would.
class TPictureWidget : public QWidget {
public:
    QImage Picture;
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, Picture);
    }
};

void Report(benchmark::State& state, double cpu, int frames, QSize view) {
    state.SetIterationTime(cpu / frames);
    state.counters["cpu_us_per_frame"] = cpu / frames * 1e6;
    state.counters["view_w"] = view.width();
    state.counters["view_h"] = view.height();
}

// width 0: the window's start size.
void BM_AnimatingWindow(benchmark::State& state) {
    TDressedWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int counted = 0;
    QObject::connect(window.Form->timerAnim, &QTimer::timeout, [&] { ++counted; });
    window.Form->chkAnimate->click();
    CpuForFrames(counted, 20);
    for (auto _ : state)
        Report(state, CpuForFrames(counted, kFrames), kFrames, window.Form->imgAnim->size());
    window.Form->chkAnimate->click();
}

// A bare window showing a picture of `view`'s size, refilled and repainted with every tick of
// its pace.
struct TFloorWindow {
    QMainWindow Bare;
    TPictureWidget* Shown = new TPictureWidget;
    QTimer Pace;
    int Counted = 0;
    explicit TFloorWindow(QSize view) {
        Shown->setFixedSize(view);
        Shown->Picture = QImage(view, QImage::Format_RGB32);
        Bare.setCentralWidget(Shown);
        Bare.show();
        Settle();
        Pace.setInterval(kPaceMs);
        QObject::connect(&Pace, &QTimer::timeout, [this] {
            Shown->Picture.fill(QColor(Counted % 2 ? 0 : 8, 0, 0));
            Shown->update();
            ++Counted;
        });
    }
};

// The size the window's view gets at a window size (0: the start size).
QSize ViewAt(int width, int height) {
    TDressedWindow window(width, height);
    return window.Form->imgAnim->size();
}

void BM_Floor(benchmark::State& state) {
    // The floor's picture has the size the window's view gets at the same window size.
    const QSize view = ViewAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TFloorWindow floor(view);
    floor.Pace.start();
    CpuForFrames(floor.Counted, 20);
    for (auto _ : state)
        Report(state, CpuForFrames(floor.Counted, kFrames), kFrames, view);
}

// The window and its floor in turns of a hundred frames each, both standing all along: the
// machine's drift from moment to moment falls on both alike, so their ratio scatters far less
// than that of two cases measured one after the other.
void BM_WindowOverFloor(benchmark::State& state) {
    TDressedWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const QSize view = window.Form->imgAnim->size();
    TFloorWindow floor(view);
    int counted = 0;
    QObject::connect(window.Form->timerAnim, &QTimer::timeout, [&] { ++counted; });
    constexpr int kTurns = 10, kTurnFrames = 100, kWarming = 10;
    for (auto _ : state) {
        double windowCpu = 0, floorCpu = 0;
        for (int turn = 0; turn < kTurns; ++turn) {
            // Play and pause keep the frames composed so far, as a user's pause does.
            window.Form->btnPlay->click();
            CpuForFrames(counted, kWarming);
            windowCpu += CpuForFrames(counted, kTurnFrames);
            window.Form->btnPlay->click();
            floor.Pace.start();
            CpuForFrames(floor.Counted, kWarming);
            floorCpu += CpuForFrames(floor.Counted, kTurnFrames);
            floor.Pace.stop();
        }
        const int frames = kTurns * kTurnFrames;
        state.SetIterationTime(windowCpu / frames);
        state.counters["window_us_per_frame"] = windowCpu / frames * 1e6;
        state.counters["floor_us_per_frame"] = floorCpu / frames * 1e6;
        state.counters["ratio"] = windowCpu / floorCpu;
        state.counters["view_w"] = view.width();
        state.counters["view_h"] = view.height();
    }
}

// Three seconds of the event loop waiting: CPU seconds per second.
void MeasureStill(benchmark::State& state) {
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        Settle(3000);
        const double cpu = ProcessCpuSeconds() - start;
        state.SetIterationTime(cpu);
        state.counters["cpu_percent"] = cpu / 3.0 * 100;
    }
}

// The window standing still for three seconds after start-up.
void BM_IdleWindow(benchmark::State& state) {
    TDressedWindow window(0, 0);
    MeasureStill(state);
}

// Its floor: a bare window standing still, whose share is the wait itself.
void BM_IdleFloor(benchmark::State& state) {
    QMainWindow bare;
    bare.setCentralWidget(new TPictureWidget);
    bare.show();
    Settle();
    MeasureStill(state);
}

// Each frame case runs once, at the window's start size and at 1500 x 900, timed by its CPU.
void AtBothSizes(benchmark::internal::Benchmark* b) {
    b->Args({0, 0})
        ->Args({1500, 900})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Floor)->Apply(AtBothSizes);
BENCHMARK(BM_AnimatingWindow)->Apply(AtBothSizes);
BENCHMARK(BM_WindowOverFloor)->Apply(AtBothSizes);
BENCHMARK(BM_IdleFloor)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
