// The whole view: a mount and four layers composed on the canvas, enlarged and centred, beside
// a plain copy of the same number of picture bytes; with and without the coverage.
#include "compose/Mount.h"
#include "compose/View.h"
#include "core/base/Files.h"
#include "core/data/UOData.h"
#include "fixture/GameFolder.h"
#include "writers/TileDataWriter.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

using namespace pelmora;

namespace {
// A mount and four layers of figure size, five frames each, on every stored direction.
struct TBenchGame {
    fixture::TGameFolder Game;
    std::unique_ptr<TUOData> Data;
    TCatalogue Catalogue;
    TSelection Selection;

    TBenchGame() {
        for (int step = 0; step < 5; ++step) {
            Game.Anims.SetEntry(kMountBlock + step, fixture::BlockEntry(5, 90, 50, -45, 40));
            for (int layer = 0; layer < 4; ++layer)
                Game.Anims.SetEntry(1000 * (layer + 1) + step,
                                    fixture::BlockEntry(5, 40 - 4 * layer, 90 - 15 * layer,
                                                        -20 + 2 * layer, 10 + layer));
        }
        Game.Write();
        Data = std::make_unique<TUOData>(Game.Path());
        Catalogue.Actions = {{"Ride", 0, 0}};
        for (int layer = 0; layer < 4; ++layer) {
            TAnimationGroup group;
            group.Name = "Layer";
            group.Animations = {{"Item", 1000 * (layer + 1), 0}};
            group.Color = layer == 1 ? RGBColor(200, 60, 60) : 0;
            Catalogue.Groups.push_back(group);
        }
        Selection = StartSelection(Catalogue);
        for (auto& choice : Selection)
            choice.ItemIndex = 0;
    }
};

TBenchGame& Game() {
    static TBenchGame game;
    return game;
}

void BM_ComposeView(benchmark::State& state) {
    TBenchGame& g = Game();
    TBitmap24 picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TCoverage coverage;
    TCoverage* covered = state.range(3) != 0 ? &coverage : nullptr;
    TViewState view;
    view.Scale = static_cast<int>(state.range(2));
    for (auto _ : state) {
        RenderView(picture, covered, TViewSource{*g.Data->AnimEntries, g.Catalogue, g.Selection},
                   view);
        benchmark::DoNotOptimize(picture.Bits());
        view.Frame++;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.Stride()) *
                            picture.Height());
}

void BM_CopyPicture(benchmark::State& state) {
    TBitmap24 from(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    TBitmap24 to(from.Width(), from.Height());
    const std::size_t bytes = from.Stride() * static_cast<std::size_t>(from.Height());
    for (auto _ : state) {
        std::memcpy(const_cast<std::uint8_t*>(to.Bits()), from.Bits(), bytes);
        benchmark::DoNotOptimize(to.Bits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
// The window's Mount row at start: a tiledata of a current client's size (65,536 items) with
// 40 mount items, read and scanned, each ridden body looked up. Against: one read of the bytes.
void BM_RideableBodies(benchmark::State& state) {
    TBenchGame& g = Game();
    TTileData table;
    table.Items.resize(0x10000);
    for (int i = 0; i < 40; ++i)
        table.Items[static_cast<std::size_t>(0x3E90 + i)] =
            WearableTile("mount", kMountLayer, i % 2 ? kHorseBody : 200 + i);
    const std::string path = g.Game.Dir() / "tiledata.mul";
    WriteTileData(path, table);
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path, "tiledata.mul");
        std::vector<TRideable> bodies;
        if (state.range(0) != 0) {
            const TTileDataView tiles(bytes.data(), bytes.size(), "tiledata.mul");
            bodies = RideableBodies(&tiles, {&g.Catalogue}, *g.Data->AnimEntries,
                                    g.Data->AnimationFiles.get());
        }
        benchmark::DoNotOptimize(bodies.data());
        benchmark::DoNotOptimize(bytes.data());
    }
}
} // namespace

// 0: the file read alone; 1: read and the bodies listed.
BENCHMARK(BM_RideableBodies)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The last argument: 1 also yields the coverage, as the animated and transparent exports do.
BENCHMARK(BM_ComposeView)
    ->Args({338, 256, 1, 0})
    ->Args({1920, 1080, 2, 0})
    ->Args({338, 256, 1, 1})
    ->Args({1920, 1080, 2, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyPicture)->Args({338, 256})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
