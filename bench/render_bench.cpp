// A batch of the renderer: every action of the demo character in all eight directions to one
// sprite sheet, and to one animated GIF and WebP per action and direction, as frames per
// second; every animation of a group by one worker and by two, as files per second; beside a plain
// copy of the sheet's bytes. The parts are timed too: composing the tiles, and encoding and writing
// the PNG. Nothing here uses Qt.
#include "Command.h"
#include "Game.h"
#include "Jobs.h"
#include "codec/Png.h"
#include "demo/DemoGame.h"
#include "export/Naming.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <sstream>

using namespace pelmora;
using namespace pelmora::render;

namespace {
// The game as the command opens it for the options, its model filled from them.
TRenderGame OpenFilled(const TRenderOptions& options) {
    TRenderGame game = OpenGame(options.Game, options.Character);
    FillModel(game, options);
    return game;
}

struct TDemoBatch {
    fixture::TTempDir Dir;
    TRenderOptions Options;
    std::int64_t Tiles = 0;

    TDemoBatch() {
        WriteDemoGame(Dir.Path());
        Options = ParseRenderArgs({"--game", Dir.Path(), "--character", Dir / "demo.plm", "--sheet",
                                   Dir / "sheet.png", "--json", Dir / "sheet.json", "--all-actions",
                                   "--all-directions", "--quiet"});
        TProgress silent;
        std::ostringstream err;
        Tiles = RunRenderJob(OpenFilled(Options), Options, silent, err).Files.front().Frames;
    }
};

TDemoBatch& Batch() {
    static TDemoBatch batch;
    return batch;
}

// Frames per second of the batch (none for the copy), and the sheet's bytes per second.
void Report(benchmark::State& state, std::int64_t frames, std::uintmax_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    if (frames == 0) return;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames"] = static_cast<double>(frames);
}

std::uintmax_t SheetBytes() {
    return std::filesystem::file_size(Batch().Dir / "sheet.png");
}

// The whole command: opening the game, the tiles, the PNG and the JSON.
void BM_SheetCommand(benchmark::State& state) {
    TDemoBatch& b = Batch();
    TProgress silent;
    std::ostringstream err;
    for (auto _ : state)
        RunJob(b.Options, silent, err, err);
    Report(state, b.Tiles, SheetBytes());
}
BENCHMARK(BM_SheetCommand)->Unit(benchmark::kMillisecond);

void BM_SheetTiles(benchmark::State& state) {
    TDemoBatch& b = Batch();
    const TRenderGame game = OpenFilled(b.Options);
    const TExportJob job = JobOf(game, b.Options);
    const TSheetLayout layout =
        PlanSheet(game.Source(), job.Views, job.Look.Width, job.Look.Height, job.Look.Scale);
    std::uint64_t sum = 0;
    for (auto _ : state)
        pelmora::RenderSheet(
            game.Source(), layout, job.Look.Background, job.Transparent, {},
            [&](const TBitmap24& band, const TCoverage*) { sum += band.Row(0)[0]; });
    benchmark::DoNotOptimize(sum);
    Report(state, b.Tiles, SheetBytes());
}
BENCHMARK(BM_SheetTiles)->Unit(benchmark::kMillisecond);

void BM_SheetPng(benchmark::State& state) {
    TDemoBatch& b = Batch();
    const TRenderGame game = OpenFilled(b.Options);
    // The whole sheet gathered here, so that only the encoding and writing are timed.
    const TExportJob job = JobOf(game, b.Options);
    const TSheetLayout layout =
        PlanSheet(game.Source(), job.Views, job.Look.Width, job.Look.Height, job.Look.Scale);
    TBitmap24 sheet(static_cast<int>(layout.Width()), static_cast<int>(layout.Height()));
    int top = 0;
    pelmora::RenderSheet(game.Source(), layout, job.Look.Background, job.Transparent, {},
                         [&](const TBitmap24& band, const TCoverage*) {
                             for (int y = 0; y < band.Height(); ++y)
                                 std::memcpy(sheet.Row(top++), band.Row(y), band.Stride());
                         });
    for (auto _ : state)
        pelmora::WritePng(b.Dir / "again.png", sheet);
    Report(state, b.Tiles, SheetBytes());
}
BENCHMARK(BM_SheetPng)->Unit(benchmark::kMillisecond);

// The same batch as one animated file per action and direction, beside the sheet: GIF (with
// its colour counting and any reduction) and lossless WebP.
void BM_AnimatedCommand(benchmark::State& state, const char* file) {
    TDemoBatch& b = Batch();
    TRenderOptions options = b.Options;
    options.Job = TJob::Animation;
    options.Output = b.Dir / file;
    options.JsonOutput.clear();
    // The sheet's tile size and scale (128 x 128 at 1) are kept, so the frames are the same.
    TProgress silent;
    std::ostringstream err;
    for (auto _ : state)
        RunJob(options, silent, err, err);
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(b.Dir.Path()))
        if (entry.path().extension() == std::filesystem::path(file).extension())
            bytes += entry.file_size();
    Report(state, b.Tiles, bytes);
    state.counters["files"] = static_cast<double>(std::count_if(
        std::filesystem::directory_iterator(b.Dir.Path()), std::filesystem::directory_iterator(),
        [&](const auto& entry) {
            return entry.path().extension() == std::filesystem::path(file).extension();
        }));
    if (!err.str().empty()) state.SetLabel(err.str().substr(0, 120));
}
BENCHMARK_CAPTURE(BM_AnimatedCommand, gif, "anim.gif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnimatedCommand, webp, "anim.webp")->Unit(benchmark::kMillisecond);

// A batch over every animation of the demo's legs, all actions and directions, one file each, by
// one worker and by two: the files per second of the two should be close to twice the one's.
void BM_EachAnimation(benchmark::State& state, const char* file) {
    TDemoBatch& b = Batch();
    const std::string jobs = std::to_string(state.range(0));
    const TRenderOptions options = ParseRenderArgs(
        {"--game", b.Dir.Path(), "--character", b.Dir / "demo.plm", "--each-animation", "Legs",
         "--all-actions", "--all-directions", "--jobs", jobs, "-o", b.Dir / file, "--quiet"});
    TProgress silent;
    std::ostringstream err;
    for (auto _ : state)
        RunJob(options, silent, err, err);
    const std::string stem = std::filesystem::path(file).stem().string() + "_";
    std::uintmax_t bytes = 0;
    std::int64_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(b.Dir.Path()))
        if (entry.path().filename().string().rfind(stem, 0) == 0 &&
            entry.path().extension() == std::filesystem::path(file).extension()) {
            bytes += entry.file_size();
            ++files;
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(files),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK_CAPTURE(BM_EachAnimation, gif, "each.gif")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_EachAnimation, png, "each.png")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: the sheet's bytes copied from one file to another.
void BM_PlainCopyOfTheSheet(benchmark::State& state) {
    TDemoBatch& b = Batch();
    for (auto _ : state)
        std::filesystem::copy_file(b.Dir / "sheet.png", b.Dir / "copy.png",
                                   std::filesystem::copy_options::overwrite_existing);
    Report(state, 0, SheetBytes());
}
BENCHMARK(BM_PlainCopyOfTheSheet)->Unit(benchmark::kMillisecond);

// Naming a batch whose animations all share one name, each a series of eight frames whose
// names the made-up ones must avoid: time that grows with the names.
void BM_SafeNamesOfOneName(benchmark::State& state) {
    const std::vector<std::string> names(static_cast<std::size_t>(state.range(0)), "Ghost");
    for (auto _ : state) {
        const auto unique = UniqueSafeNames(names, [](const std::string& safe) {
            std::vector<std::string> files;
            for (std::int32_t n = 0; n < 8; ++n)
                files.push_back(SeriesNaming().Frame("out_" + safe + ".bmp", n, 8, "bmp"));
            return files;
        });
        benchmark::DoNotOptimize(unique.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SafeNamesOfOneName)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
} // namespace

BENCHMARK_MAIN();
