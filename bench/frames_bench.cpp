// DrawAnimFrame against two floors measured in the same run: a plain memcpy of the frame's
// 3-byte pixels, and a bare loop mapping the frame's palette indexes through a ready 256-entry
// table into 3-byte pixels. The draw also builds its colour table and walks the run headers;
// the goal is to stay within 1.5 times the bare loop. A layer dyed with a game hue (full or
// partial) is drawn beside the tinted one: its goal is 1.05 times the tinted draw. The ratios are
// printed at the end.

#include "core/base/Bitmap24.h"
#include "core/base/MemoryStream.h"
#include "core/data/AnimFrame.h"
#include "core/hues/HueTable.h"
#include "writers/AnimWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace pelmora;

namespace {

struct TBenchFrame {
    std::vector<std::uint8_t> Entry;
    std::vector<std::uint8_t> Indexes; // every pixel byte of the frame's runs, in order
    std::size_t Runs = 0;
};

TBenchFrame MakeBenchFrame(const std::vector<std::vector<int>>& picture, int anchorX,
                           std::uint16_t centerY) {
    TAnimEntryData entry;
    for (int i = 0; i < 256; ++i) // greys first, then colours: some tinted, most not
        entry.Palette[static_cast<std::size_t>(i)] =
            i < 64 ? Color15(i * 4, i * 4, i * 4) : Color15(i, 255 - i, (i * 3) & 255);
    TAnimFrameData frame = FrameFromIndexes(picture, anchorX);
    frame.CenterY = centerY;
    TBenchFrame bench;
    for (const auto& run : frame.Runs)
        bench.Indexes.insert(bench.Indexes.end(), run.Pixels.begin(), run.Pixels.end());
    bench.Runs = frame.Runs.size();
    entry.Frames.push_back(std::move(frame));
    bench.Entry = BuildAnimEntry(entry);
    return bench;
}

// A standing figure of 60 x 100: head, torso with arms apart, legs apart; one to three runs
// per row. CenterY -10 puts it on rows 6 to 105 of the 128 x 128 view.
TBenchFrame FigureFrame() {
    std::vector<std::vector<int>> rows(100, std::vector<int>(60, -1));
    const auto fill = [&rows](int y, int from, int to) {
        for (int x = from; x < to; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x * 7 + y * 13) & 255;
    };
    for (int y = 0; y < 100; ++y) {
        if (y < 18) {
            fill(y, 22, 38); // head
        } else if (y < 60) {
            fill(y, 0, 10); // arms and torso
            fill(y, 14, 46);
            fill(y, 50, 60);
        } else {
            fill(y, 12, 28); // legs
            fill(y, 32, 48);
        }
    }
    return MakeBenchFrame(rows, 30, static_cast<std::uint16_t>(-10));
}

// 500 runs: 100 rows of five runs of 8 pixels each.
TBenchFrame Runs500Frame() {
    std::vector<std::vector<int>> rows(100, std::vector<int>(60, -1));
    for (int y = 0; y < 100; ++y)
        for (int r = 0; r < 5; ++r)
            for (int x = 12 * r; x < 12 * r + 8; ++x)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x + y) & 255;
    return MakeBenchFrame(rows, 30, static_cast<std::uint16_t>(-10));
}

void SetCounters(benchmark::State& state, const TBenchFrame& frame) {
    const auto pixels = static_cast<double>(frame.Indexes.size());
    state.counters["pixels"] = pixels;
    state.counters["runs"] = static_cast<double>(frame.Runs);
    state.counters["per_pixel"] = benchmark::Counter(
        pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Draw(benchmark::State& state, const TBenchFrame* frame, TColor tint, bool mirror) {
    TMemoryStream buffer;
    buffer.SetSize(frame->Entry.size());
    std::memcpy(buffer.Data(), frame->Entry.data(), frame->Entry.size());
    TBitmap24 canvas(128, 128);
    for (auto _ : state) {
        DrawAnimFrame(buffer, canvas, 64, 96, mirror, tint, 0);
        benchmark::DoNotOptimize(canvas.Row(0));
        benchmark::ClobberMemory();
    }
    SetCounters(state, *frame);
}

// A table of one hue, a ramp from black to a light orange.
const THueTable& BenchHues() {
    static const THueTable hues = [] {
        THue hue;
        for (int k = 0; k < 32; ++k)
            hue.Colors[static_cast<std::size_t>(k)] =
                static_cast<std::uint16_t>((k << 10) | ((k * 2 / 3) << 5) | (k / 3));
        return THueTable({hue});
    }();
    return hues;
}

// DrawAnimFrame's steps with a hue in place of the tint, as the view takes them.
void BM_DrawHued(benchmark::State& state, const TBenchFrame* frame, std::uint16_t hue) {
    TMemoryStream buffer;
    buffer.SetSize(frame->Entry.size());
    std::memcpy(buffer.Data(), frame->Entry.data(), frame->Entry.size());
    TBitmap24 canvas(128, 128);
    const TLayerColor color = TLayerColor::Hued(hue);
    for (auto _ : state) {
        if (FrameHeaderAt(buffer, 0)) {
            TColorTable table;
            BuildColorTable(buffer.Data(), color, table, &BenchHues());
            DrawFrame(buffer, canvas, 64, 96, false, table, 0);
        }
        benchmark::DoNotOptimize(canvas.Row(0));
        benchmark::ClobberMemory();
    }
    SetCounters(state, *frame);
}

// The colour table alone, the one step in which a hued draw differs from a tinted one.
void BM_Table(benchmark::State& state, const TBenchFrame* frame, TLayerColor color) {
    TColorTable table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildColorTable(frame->Entry.data(), color, table, &BenchHues()));
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
}

void BM_Memcpy(benchmark::State& state, const TBenchFrame* frame) {
    const std::vector<std::uint8_t> from(3 * frame->Indexes.size(), 0x5A);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, *frame);
}

void BM_TableLoop(benchmark::State& state, const TBenchFrame* frame) {
    std::array<std::uint8_t, 256 * 3> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i * 37);
    std::vector<std::uint8_t> to(3 * frame->Indexes.size());
    for (auto _ : state) {
        std::uint8_t* out = to.data();
        for (const std::uint8_t index : frame->Indexes) {
            const std::uint8_t* color = table.data() + 3 * index;
            out[0] = color[0];
            out[1] = color[1];
            out[2] = color[2];
            out += 3;
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, *frame);
}

// The console output (without colours), plus for the ratios the fastest time per iteration of
// every benchmark: the fastest repetition, or the median when only aggregates are reported.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    TRatioReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::string, double> Best;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            auto [it, fresh] =
                Best.try_emplace(run.run_name.str(), std::numeric_limits<double>::max());
            it->second = std::min(it->second, run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    static const TBenchFrame figure = FigureFrame();
    static const TBenchFrame runs500 = Runs500Frame();
    const struct {
        const char* name;
        const char* baseline;
        const TBenchFrame* frame;
        TColor tint;
        bool mirror;
    } draws[] = {
        {"Draw/figure", "figure", &figure, 0, false},
        {"Draw/figure_tinted", "figure", &figure, 0x3080C0, false},
        {"Draw/figure_mirrored", "figure", &figure, 0, true},
        {"Draw/runs500", "runs500", &runs500, 0, false},
    };
    for (const auto& [name, baseline, frame, tint, mirror] : draws)
        benchmark::RegisterBenchmark(name, BM_Draw, frame, tint, mirror);
    const struct {
        const char* name;
        std::uint16_t hue;
    } hued[] = {{"Draw/figure_hued", 1}, {"Draw/figure_hued_partial", 0x8001}};
    for (const auto& [name, hue] : hued)
        benchmark::RegisterBenchmark(name, BM_DrawHued, &figure, hue);
    benchmark::RegisterBenchmark("Table/tinted", BM_Table, &figure, TLayerColor(0x3080C0));
    benchmark::RegisterBenchmark("Table/hued", BM_Table, &figure, TLayerColor::Hued(1));
    benchmark::RegisterBenchmark("Table/hued_partial", BM_Table, &figure,
                                 TLayerColor::Hued(0x8001));
    for (const auto& [name, frame] : {std::pair{"figure", &figure}, {"runs500", &runs500}}) {
        benchmark::RegisterBenchmark((std::string("Memcpy/") + name).c_str(), BM_Memcpy, frame);
        benchmark::RegisterBenchmark((std::string("TableLoop/") + name).c_str(), BM_TableLoop,
                                     frame);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-22s %12s %14s %14s\n", "draw", "ns/frame", "x memcpy", "x table loop");
    for (const auto& draw : draws) {
        const auto time = reporter.Best.find(draw.name);
        const auto copy = reporter.Best.find(std::string("Memcpy/") + draw.baseline);
        const auto loop = reporter.Best.find(std::string("TableLoop/") + draw.baseline);
        if (time == reporter.Best.end() || copy == reporter.Best.end() ||
            loop == reporter.Best.end())
            continue;
        std::printf("%-22s %12.0f %14.2f %14.2f\n", draw.name, time->second,
                    time->second / copy->second, time->second / loop->second);
    }

    std::printf("\n%-26s %12s %12s\n", "hued", "ns", "x tinted");
    const std::pair<const char*, const char*> versus[] = {
        {"Draw/figure_hued", "Draw/figure_tinted"},
        {"Draw/figure_hued_partial", "Draw/figure_tinted"},
        {"Table/hued", "Table/tinted"},
        {"Table/hued_partial", "Table/tinted"}};
    for (const auto& [name, base] : versus) {
        const auto time = reporter.Best.find(name);
        const auto tinted = reporter.Best.find(base);
        if (time == reporter.Best.end() || tinted == reporter.Best.end()) continue;
        std::printf("%-26s %12.0f %12.2f\n", name, time->second, time->second / tinted->second);
    }
    return 0;
}
