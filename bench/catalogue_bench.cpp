// pelmora-catalogue's work on a folder of the current game's sizes (tiledata of 65536 items in
// the wide layout, 3.2 MB; anim.idx of 148,810 entries) beside just reading those two files
// whole. The goal: making the catalogue costs at most three times the plain read.

#include "CatalogueCommand.h"
#include "CatalogueFolder.h"
#include "core/base/Files.h"
#include "core/data/EntryLayout.h"
#include "fixture/TempDir.h"
#include "writers/AnimWriter.h"
#include "writers/TileDataWriter.h"

#include <benchmark/benchmark.h>

using namespace pelmora;

namespace {

constexpr std::int32_t kAnimEntries = 148810;

// One folder for the whole run: a tiledata with land and item names throughout, every
// 20th item wearable on one of the layers, their bodies spread over 400 .. 1199, and anim.idx
// with data in every third body's block.
const fixture::TTempDir& Folder() {
    static fixture::TTempDir dir;
    static bool written = false;
    if (!written) {
        WriteTileData(dir / "tiledata.mul",
                      bench::ClientTileData([](int k) { return 400 + k % 800; }));
        TIndexedFileBuilder anims;
        anims.Reserve(kAnimEntries);
        for (int body = 400; body < 1200; body += 3)
            for (int k = 0; k < 175; ++k) {
                const std::int64_t n = entry::BodyBlock(body) + k;
                if (n < kAnimEntries) anims.SetRaw(static_cast<std::int32_t>(n), 0, 1000);
            }
        WriteWholeFile(dir / "anim.idx", anims.IndexBytes(), "anim.idx");
        dir.WriteText("uo.cfg", "; settings\r\n");
        written = true;
    }
    return dir;
}

void BM_ReadTheTwoFilesWhole(benchmark::State& state) {
    const auto& dir = Folder();
    for (auto _ : state) {
        auto tiles = ReadWholeFile(dir / "tiledata.mul", "tiledata.mul");
        auto anims = ReadWholeFile(dir / "anim.idx", "anim.idx");
        benchmark::DoNotOptimize(tiles.data());
        benchmark::DoNotOptimize(anims.data());
    }
}
BENCHMARK(BM_ReadTheTwoFilesWhole)->Unit(benchmark::kMillisecond);

void BM_MakeCatalogue(benchmark::State& state) {
    const auto& dir = Folder();
    for (auto _ : state) {
        TCatalogueSources sources;
        const TCatalogue catalogue = MakeGameCatalogue(dir.Path(), sources);
        const TStrings lines = CatalogueLines(catalogue, sources);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_MakeCatalogue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
