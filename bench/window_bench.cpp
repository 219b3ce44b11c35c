// The viewer's window built for catalogues of many groups: each group is a row of a label and
// two lists, so the build time should grow with the rows, not with their square.

#include "../tests/ui/FakeDialogs.h"
#include "fixture/GameFolder.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

using namespace pelmora;

namespace {

void BM_BuildWindow(benchmark::State& state) {
    const auto groups = static_cast<int>(state.range(0));
    fixture::TGameFolder game;
    fixture::AddBlockAnimations(game.Anims, {100}, 4, 4, 0);
    std::string catalogue = "+\r\nWalk,0,-1\r\n+\r\n";
    for (int g = 0; g < groups; ++g)
        catalogue +=
            "; Group " + std::to_string(g) + ", \"\"\r\nItem " + std::to_string(g) + ",100,0\r\n";
    game.Dir().WriteText("pelmora.dat", catalogue);
    game.Write();
    fixture::TFakeDialogs dialogs;
    for (auto _ : state) {
        auto form = std::make_unique<TMainForm>(dialogs, game.Path());
        benchmark::DoNotOptimize(form.get());
        // Closing the window is not what is measured.
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = groups;
}
BENCHMARK(BM_BuildWindow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
