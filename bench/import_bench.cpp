// The importer against what it stands beside:
// - importing the five stored facings of the demo body's longest action, as PNG frames, against
//   the viewer's export of the same frames as PNG files (goal: at most twice the export);
// - the patched copy of a 200 MB anim.mul with five entries appended, against one plain copy of
//   the file by the standard library (goal: no more than the copy; nothing at all where the file
//   system shares the data by a reflink). The copy's method is printed.
// The ratios are printed at the end.

#include "catalogue/Catalogue.h"
#include "catalogue/Selection.h"
#include "core/data/UOData.h"
#include "demo/DemoGame.h"
#include "export/ExportJob.h"
#include "fixture/TempDir.h"
#include "import/ImportJob.h"
#include "import/PatchedCopy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace pelmora;

namespace {

struct TDemo {
    fixture::TTempDir Dir;
    std::string Game = Dir / "game";
    std::vector<std::string> Frames;
    int Action = 0;
    std::int32_t FrameCount = 0;

    TDemo() { WriteDemoGame(Game); }

    std::vector<std::string> Export(const std::string& folder) {
        TUOData data(Game);
        TCatalogue catalogue;
        LoadCatalogue(catalogue, Game);
        for (auto& action : catalogue.Actions)
            action.MountOffset = -1;
        const TSelection selection = StartSelection(catalogue);
        const TViewSource source{*data.AnimEntries, catalogue, selection};
        if (FrameCount == 0)
            for (int a = 0; a < static_cast<int>(catalogue.Actions.size()); ++a)
                if (const auto n = ActionFrameCount(source, a, 0); n > FrameCount) {
                    FrameCount = n;
                    Action = a;
                }
        TExportJob job;
        job.Format = FindFormat("png");
        for (int d = 0; d < 5; ++d)
            job.Views.push_back({Action, d});
        job.Look = {0, 128, 128, 0};
        job.Transparent = true;
        std::filesystem::create_directories(folder);
        job.Target = folder + "/walk.png";
        job.TagViews = true;
        std::vector<std::string> written;
        for (const TExportedFile& file : RunExport(source, catalogue, job).Files)
            written.push_back(file.Name);
        return written;
    }
};

TDemo& Demo() {
    static TDemo demo;
    return demo;
}

void BM_ExportPngFrames(benchmark::State& state) {
    TDemo& demo = Demo();
    for (auto _ : state)
        demo.Frames = demo.Export(demo.Dir / "frames");
    state.counters["frames"] = static_cast<double>(demo.Frames.size());
}

void BM_ImportPngFrames(benchmark::State& state) {
    TDemo& demo = Demo();
    if (demo.Frames.empty()) demo.Frames = demo.Export(demo.Dir / "frames");
    TImportJob job;
    job.Game = demo.Game;
    job.Out = demo.Dir / "out";
    job.Body = 420;
    job.Frames = demo.Frames;
    job.Look.Centre = TPoint{64, 96};
    for (auto _ : state)
        RunImport(job, [](const std::string&) {});
    state.counters["frames"] = static_cast<double>(demo.Frames.size());
}

struct TBigFile {
    fixture::TTempDir Dir;
    std::string Index = Dir / "anim.idx";
    std::string Data = Dir / "anim.mul";
    TBigFile() {
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 31 % 251);
        std::ofstream data(Data, std::ios::binary);
        for (int mb = 0; mb < 200; ++mb)
            data.write(block.data(), static_cast<std::streamsize>(block.size()));
        std::ofstream index(Index, std::ios::binary);
        std::vector<char> records(12 * 60000, 0);
        index.write(records.data(), static_cast<std::streamsize>(records.size()));
    }
};

TBigFile& Big() {
    static TBigFile big;
    return big;
}

// Each run starts as a first import into a fresh folder does: the last run's copy gone and the
// 200 MB it dirtied written back, untimed, so that no run pays for the one before it. (Replacing
// an existing copy costs more on ext4, which writes a file renamed over another out at once.)
void Settle(benchmark::State& state, const std::vector<std::string>& copies) {
    state.PauseTiming();
    for (const std::string& copy : copies)
        std::filesystem::remove(copy);
    sync();
    state.ResumeTiming();
}

void BM_CopyOnce(benchmark::State& state) {
    TBigFile& big = Big();
    const std::string to = big.Dir / "plain.mul";
    for (auto _ : state) {
        Settle(state, {to});
        std::filesystem::copy_file(big.Data, to);
    }
    state.SetBytesProcessed(state.iterations() * (std::int64_t{200} << 20));
}

void BM_PatchedCopy(benchmark::State& state) {
    TBigFile& big = Big();
    std::filesystem::create_directories(big.Dir / "out");
    TNewEntries entries;
    for (int n = 0; n < 5; ++n)
        entries[38500 + n] = std::vector<std::uint8_t>(40000, static_cast<std::uint8_t>(n));
    TPatchedPair pair;
    pair.Index = big.Index;
    pair.Data = big.Data;
    pair.IndexCopy = big.Dir / "out/anim.idx";
    pair.DataCopy = big.Dir / "out/anim.mul";
    for (auto _ : state) {
        Settle(state, {pair.DataCopy, pair.IndexCopy});
        WritePatchedPair(pair, entries, {});
    }
    state.SetBytesProcessed(state.iterations() * (std::int64_t{200} << 20));
    state.SetLabel(CopyWholeFile(big.Data, big.Dir / "probe.mul"));
}

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of repeated runs where there are repetitions, else the one run.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                FTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Ratios() const {
        const auto ratio = [&](const char* a, const char* b, const char* goal) {
            const auto x = FTimes.find(a), y = FTimes.find(b);
            if (x != FTimes.end() && y != FTimes.end() && y->second > 0)
                std::printf("%s / %s = %.2f (goal %s)\n", a, b, x->second / y->second, goal);
        };
        ratio("BM_ImportPngFrames", "BM_ExportPngFrames", "<= 2");
        ratio("BM_PatchedCopy", "BM_CopyOnce", "<= 1");
    }

private:
    std::map<std::string, double> FTimes;
};

} // namespace

BENCHMARK(BM_ExportPngFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPngFrames)->Unit(benchmark::kMillisecond);
// A shared disk is noisy: the median of five runs of three copies each.
BENCHMARK(BM_CopyOnce)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PatchedCopy)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratios();
    benchmark::Shutdown();
    return 0;
}
