// The window's first paint beside its floor: a bare Qt window holding the same widgets (the
// menus, one row of a label and two lists per group with the same entries, the mount row when
// the window has one, a view painting a picture of the same size, the frame strip, the view's
// choices and the status bar) with nothing behind them. The cases: the demo folder, and a game
// folder of a current client's shape with each kind of catalogue the maker writes of it
// (pelmora.dat, monsters.dat, animals.dat, sea.dat). Each is timed from constructing the window
// to the end of the first paint of its view, warm (one untimed window first), as the median of
// ten.
//
// `bench_first_paint --launch [RUNS]` times the same cases as their user waits for them: from
// starting a process to the end of its view's first paint, Qt's own start-up included. This
// program is started once as the floor and once as the window per case and run, in turn, and
// the medians are printed (RUNS: 21 unless given). One run by hand: `--child-window DIR
// CATALOGUE` (empty CATALOGUE: DIR's pelmora.dat) and `--child-bare SHAPE`, where
// `--save-shape DIR CATALOGUE SHAPE` writes the floor's shape of that window to the file SHAPE.

#include "../tests/ui/FakeDialogs.h"
#include "CatalogueFolder.h"
#include "core/base/Files.h"
#include "demo/DemoGame.h"
#include "fixture/TempDir.h"
#include "maker/GameCatalogue.h"
#include "ui/ColorCombo.h"
#include "ui/ImageView.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <utility>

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

// The client-shaped folder with every kind's catalogue made by the maker.
const fixture::TTempDir& RealFolder() {
    static const auto dir = [] {
        auto made = std::make_unique<fixture::TTempDir>();
        bench::WriteCatalogueFolder(made->Path());
        TCatalogueSources sources;
        WriteGameCatalogues(made->Path(), {}, {kCatalogueKinds.begin(), kCatalogueKinds.end()},
                            sources);
        return made;
    }();
    return *dir;
}

// What a case opens: a game folder and a catalogue file in it (empty: its pelmora.dat).
struct TCase {
    std::string Name;
    std::string Dir;
    std::string CatalogueFile;
};

std::unique_ptr<TMainForm> OpenWindow(TDialogs& dialogs, const TCase& c) {
    if (c.CatalogueFile.empty()) return std::make_unique<TMainForm>(dialogs, c.Dir);
    return std::make_unique<TMainForm>(dialogs, c.Dir, c.CatalogueFile);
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
    std::optional<QStringList> Mounts; // the mount row's entries, when the window has one
};

QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

const TShape& ShapeOf(const TCase& c) {
    static std::map<std::string, TShape> shapes;
    if (const auto found = shapes.find(c.Name); found != shapes.end()) return found->second;
    const TShape shape = [&c] {
        fixture::TFakeDialogs dialogs;
        const auto window = OpenWindow(dialogs, c);
        TMainForm& form = *window;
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
        if (form.cmbMount) s.Mounts = Entries(*form.cmbMount);
        // A case that fails would time the error box, not the window.
        for (const auto& error : dialogs.Errors)
            std::cerr << c.Name << ": " << error.Text.toStdString() << "\n";
        return s;
    }();
    return shapes.emplace(c.Name, shape).first->second;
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
        int count = static_cast<int>(s.Items.size());
        if (s.Mounts) {
            (new QLabel(QStringLiteral("Mount"), rows))->move(5, 22 * count + 10);
            auto* mount = new QComboBox(rows);
            mount->setGeometry(80, 22 * count + 5, 150, 18);
            mount->addItems(*s.Mounts);
            ++count;
        }
        rows->setMinimumSize(285, 22 * count + 10);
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

void FirstPaintBare(benchmark::State& state, const TCase& c) {
    const TShape& shape = ShapeOf(c);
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

void FirstPaintWindow(benchmark::State& state, const TCase& c) {
    fixture::TFakeDialogs dialogs;
    ShapeOf(c);
    {
        const auto warm = OpenWindow(dialogs, c);
        QElapsedTimer clock;
        clock.start();
        UntilPainted(*warm, *warm->imgAnim, clock);
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto form = OpenWindow(dialogs, c);
        Report(state, UntilPainted(*form, *form->imgAnim, clock));
    }
}

std::vector<TCase> Cases() {
    std::vector<TCase> cases = {{"demo", DemoFolder().Path(), {}}};
    for (const TCatalogueKind kind : kCatalogueKinds) {
        const std::string file = CatalogueKindFile(kind);
        cases.push_back(
            {"real/" + file, RealFolder().Path(),
             kind == TCatalogueKind::People ? std::string() : InDir(RealFolder().Path(), file)});
    }
    return cases;
}

// Each case's floor, then its window.
void RegisterCases() {
    for (const TCase& c : Cases())
        for (const auto& step : {std::pair{"FirstPaintBare/", &FirstPaintBare},
                                 std::pair{"FirstPaintWindow/", &FirstPaintWindow}})
            benchmark::RegisterBenchmark(
                (std::string(step.first) + c.Name).c_str(),
                [run = step.second, c](benchmark::State& state) { run(state, c); })
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(10)
                ->ReportAggregatesOnly()
                ->Unit(benchmark::kMillisecond);
}

// The monotonic clock in nanoseconds, the same in every process of the machine.
long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A started process's last step: the clock once its view was painted, and out at once.
[[noreturn]] void TellPaintedAndLeave(QWidget& window, QWidget& view) {
    QElapsedTimer unused;
    unused.start();
    UntilPainted(window, view, unused);
    std::printf("%lld\n", Now());
    std::fflush(stdout);
    std::_Exit(0);
}

void SaveShape(const TShape& s, const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    QDataStream stream(&out);
    stream << s.Window << s.View << QList<QStringList>(s.Items.begin(), s.Items.end())
           << QList<QStringList>(s.Colors.begin(), s.Colors.end()) << s.Actions << s.Directions
           << s.Scales << QStringList(s.Labels.begin(), s.Labels.end()) << s.Mounts.has_value()
           << s.Mounts.value_or(QStringList());
}

TShape LoadShape(const QString& file) {
    QFile in(file);
    TShape s;
    if (!in.open(QIODevice::ReadOnly)) return s;
    QDataStream stream(&in);
    QList<QStringList> items, colors;
    QStringList labels, mounts;
    bool hasMounts = false;
    stream >> s.Window >> s.View >> items >> colors >> s.Actions >> s.Directions >> s.Scales >>
        labels >> hasMounts >> mounts;
    s.Items.assign(items.begin(), items.end());
    s.Colors.assign(colors.begin(), colors.end());
    s.Labels.assign(labels.begin(), labels.end());
    if (hasMounts) s.Mounts = mounts;
    return s;
}

// Milliseconds from starting this program with `arguments` to its view's first paint.
double Launch(const QStringList& arguments) {
    QProcess child;
    const long long started = Now();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const long long painted = child.readAllStandardOutput().trimmed().toLongLong();
    return painted > started ? static_cast<double>(painted - started) * 1e-6 : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int LaunchCases(int runs) {
    fixture::TTempDir shapes;
    const std::vector<TCase> cases = Cases();
    std::vector<QString> shapeFiles;
    for (const TCase& c : cases) {
        shapeFiles.push_back(
            QString::fromStdString(InDir(shapes.Path(), std::to_string(shapeFiles.size()))));
        SaveShape(ShapeOf(c), shapeFiles.back());
    }
    std::vector<std::vector<double>> bare(cases.size()), window(cases.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t i = 0; i < cases.size(); ++i) {
            bare[i].push_back(Launch({QStringLiteral("--child-bare"), shapeFiles[i]}));
            window[i].push_back(
                Launch({QStringLiteral("--child-window"), QString::fromStdString(cases[i].Dir),
                        QString::fromStdString(cases[i].CatalogueFile)}));
        }
    std::printf("From start to first paint, median of %d runs each\n", runs);
    std::printf("%-18s %10s %10s %7s\n", "case", "floor ms", "window ms", "ratio");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double b = Median(bare[i]), w = Median(window[i]);
        std::printf("%-18s %10.1f %10.1f %6.2fx\n", cases[i].Name.c_str(), b, w, w / b);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--child-bare")) {
        TBareWindow window(LoadShape(arguments[2]));
        TellPaintedAndLeave(window, *window.View);
    }
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--child-window")) {
        fixture::TFakeDialogs dialogs;
        const auto form =
            OpenWindow(dialogs, {"", arguments[2].toStdString(), arguments[3].toStdString()});
        TellPaintedAndLeave(*form, *form->imgAnim);
    }
    if (arguments.size() == 5 && arguments[1] == QStringLiteral("--save-shape")) {
        SaveShape(ShapeOf({"", arguments[2].toStdString(), arguments[3].toStdString()}),
                  arguments[4]);
        return 0;
    }
    if (arguments.size() >= 2 && arguments[1] == QStringLiteral("--launch"))
        return LaunchCases(arguments.size() > 2 ? arguments[2].toInt() : 21);
    benchmark::Initialize(&argc, argv);
    RegisterCases();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
