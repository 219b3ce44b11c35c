#include "export/ExportJob.h"
#include "codec/Bmp.h"
#include "codec/Gif.h"
#include "codec/Png.h"
#include "codec/WebP.h"
#include "compose/ViewFixture.h"
#include "compose/Zoom.h"
#include "core/base/Error.h"
#include "export/Naming.h"
#include "fixture/ErrorText.h"
#include "fixture/FileSizeLimit.h"
#include "fixture/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::fixture;

namespace {
// One body whose walk has six frames in every direction, drawn at x1 in 128 x 112 pictures.
struct TExportFixture : TViewFixture {
    TTempDir Out;

    TExportFixture() {
        Catalogue.Actions = {{"Walk", 0, -1}};
        AddGroup("Body", {{"Body", 100, 0}});
        for (int step = 0; step < 5; ++step)
            SetBlock(100 + step, 40 + step, 3 - step, 6, 6);
        Compose(); // writes the folder and opens it
    }

    TViewSource Source() const { return {*Data->AnimEntries, Catalogue, Selection}; }

    TExportJob Job(const char* format, TExportDraws draws, const std::string& target) const {
        TExportJob job;
        job.Format = FindFormat(format);
        job.Draws = draws;
        job.Views = {{0, 1}, {0, 3}};
        job.TagViews = true;
        job.Look = {0, 128, 112, RGBColor(20, 30, 40)};
        job.Timing = {90, 3};
        job.Target = Out / target;
        return job;
    }
};

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

// Frames go to the writer one at a time, drawn again for each pass: the files are those that
// frames drawn all at once, trimmed and then written would give.
TEST(ExportJob, StreamedAnimationsAreTheHeldFramesFiles) {
    for (const char* format : {"gif", "webp"})
        for (const bool trim : {false, true}) {
            TExportFixture f;
            TExportJob job = f.Job(format, TExportDraws::EveryFrame, std::string("a.") + format);
            job.Trim = trim;
            job.Margin = 3;
            job.Transparent = trim;
            const TExportResult result = RunExport(f.Source(), f.Catalogue, job);
            ASSERT_EQ(result.Files.size(), 2u);
            for (std::size_t v = 0; v < 2; ++v) {
                const TActionView view = job.Views[v];
                TAnimationFrames frames = ComposeAnimation(f.Source(), 0, view.Direction, job.Look);
                if (trim) CropFrames(frames, TrimBounds(FigureBounds(frames), 3, 128, 112));
                std::vector<TAnimationFrame> list;
                for (std::size_t n = 0; n < frames.Count(); ++n)
                    list.push_back({{frames.Pixels[n], trim ? std::span<const std::uint8_t>(
                                                                  frames.Coverage[n].Bytes())
                                                            : std::span<const std::uint8_t>()},
                                    90});
                const std::string held = f.Out / "held";
                FindFormat(format)->WriteAnimation(held, std::span<const TAnimationFrame>(list), 3);
                const std::string& name = result.Files[v].Name;
                EXPECT_EQ(name, f.Out / ("a_a0_d" + std::to_string(view.Direction) + "." + format));
                EXPECT_EQ(result.Files[v].Frames, 6);
                ASSERT_FALSE(FigureBounds(frames).Empty());
                EXPECT_EQ(result.Files[v].Bounds, FigureBounds(frames)) << format << trim;
                EXPECT_EQ(Bytes(name), Bytes(held)) << format << " trim " << trim;
            }
        }
}

// The viewer's BMP series: each frame is the view composed and enlarged to the look's side (the
// scale's, a whole factor the composition's enlargement does not take, or any side), centred,
// at the depth asked for, under the series' names.
TEST(ExportJob, ASeriesIsTheViewAtTheLooksSide) {
    const struct {
        const char* Name;
        int Side;
        int Bits;
    } cases[] = {{"the scale's x1", 0, 24},
                 {"x3", 384, 24},
                 {"any side", 300, 24},
                 {"x3 at 16 bits", 384, 16}};
    for (const auto& c : cases) {
        TExportFixture f;
        TExportJob job = f.Job("bmp", TExportDraws::EveryFrame, "walk.bmp");
        job.Views = {{0, 3}};
        job.TagViews = false;
        job.Naming = &SeriesNaming();
        job.SeriesFrames = 3;
        job.Look.Width = 338;
        job.Look.Height = 256;
        job.Look.Side = c.Side;
        job.BitsPerPixel = c.Bits;
        const TExportResult result = RunExport(f.Source(), f.Catalogue, job);
        ASSERT_EQ(result.Files.size(), 3u) << c.Name;
        for (std::int32_t n = 0; n < 3; ++n) {
            const std::string name = n == 0 ? "walk.bmp" : "walk-" + std::to_string(n) + ".bmp";
            EXPECT_EQ(result.Files[static_cast<std::size_t>(n)].Name, f.Out / name);
            TViewState view;
            view.Direction = 3;
            view.Background = job.Look.Background;
            view.Frame = n;
            TBitmap24 canvas;
            TMemoryStream entry;
            ComposeCanvas(canvas, entry, f.Source(), view);
            TBitmap24 expected(338, 256);
            EnlargeNearest(canvas, c.Side ? c.Side : kCanvasSize, job.Look.Background, expected);
            const std::vector<std::uint8_t> bytes = EncodeBmp(expected, c.Bits);
            EXPECT_EQ(Bytes(f.Out / name), std::string(bytes.begin(), bytes.end()))
                << c.Name << " frame " << n;
        }
    }
}

// A file that fails as it is written stops the export with the writer's message, and the file
// of its name stays as it was.
TEST(ExportJob, AFailedWriteLeavesTheOldFileWhole) {
    TExportFixture f;
    TExportJob job = f.Job("bmp", TExportDraws::EveryFrame, "walk.bmp");
    job.Views = {{0, 3}};
    job.TagViews = false;
    job.Naming = &SeriesNaming();
    f.Out.WriteText("walk.bmp", "old");
    std::string failure;
    {
        TFileSizeLimit limit(16 * 1024);
        failure = ErrorText([&] { RunExport(f.Source(), f.Catalogue, job); });
    }
    EXPECT_EQ(failure, "Stream write error");
    EXPECT_EQ(f.Out.ReadText("walk.bmp"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Out.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Every target is checked, and the size the format can hold, before anything is drawn: a held
// file anywhere in the export (a later frame, the sheet's description) leaves nothing written.
TEST(ExportJob, RefusesHeldTargetsAndOversizedPicturesBeforeDrawing) {
    const struct {
        const char* name;
        const char* format;
        TExportDraws draws;
        const char* held; // relative to the output folder; empty: none
        int side;
        std::string error;
    } cases[] = {
        {"animation", "gif", TExportDraws::EveryFrame, "a_a0_d3.gif", 128, "Cannot create file "},
        {"a later frame", "png", TExportDraws::EveryFrame, "a_a0_d3_004.png", 128,
         "Cannot create file "},
        {"sheet description", "png", TExportDraws::Sheet, "a.json", 128, "Cannot create file "},
        {"a folder in the way of a later frame", "png", TExportDraws::EveryFrame,
         "a_a0_d3_002.png/", 128, "Cannot create file "},
        {"WebP beyond its side", "webp", TExportDraws::EveryFrame, "", 16384,
         "A WebP file holds at most 16383 x 16383 pixels: 16384 x 16384 is too large"},
    };
    for (const auto& c : cases) {
        TExportFixture f;
        TExportJob job = f.Job(c.format, c.draws, std::string("a.") + c.format);
        job.Look.Width = job.Look.Height = c.side;
        if (c.draws == TExportDraws::Sheet) job.JsonTarget = f.Out / "a.json";
        const std::string held = c.held;
        if (!held.empty() && held.back() == '/') {
            f.Out.MakeDir(held);
        } else if (!held.empty()) {
            f.Out.WriteText(c.held, "game");
            job.Keep.Add(TFileStream(f.Out / c.held, c.held).Id());
        }
        int steps = 0;
        const std::string error = ErrorText([&] {
            RunExport(f.Source(), f.Catalogue, job,
                      [&](const char*, std::int64_t, std::int64_t) { return ++steps, true; });
        });
        const std::string named =
            held.empty() || held.back() != '/' ? held : held.substr(0, held.size() - 1);
        EXPECT_EQ(error, *c.held ? c.error + (f.Out / named) : c.error) << c.name;
        EXPECT_EQ(steps, 0) << c.name;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.Out.Path()))
            ++files;
        EXPECT_EQ(files, *c.held ? 1u : 0u) << c.name;
    }
}

// A stop between two drawings keeps the complete files before it and nothing after.
TEST(ExportJob, AStopKeepsOnlyCompleteFiles) {
    TExportFixture f;
    const TExportJob job = f.Job("png", TExportDraws::EveryFrame, "w.png");
    const TExportResult result =
        RunExport(f.Source(), f.Catalogue, job,
                  [](const char*, std::int64_t done, std::int64_t) { return done <= 8; });
    EXPECT_TRUE(result.Cancelled);
    ASSERT_EQ(result.Files.size(), 8u) << "six of the first view, two of the second";
    EXPECT_EQ(result.Files.back().Name, f.Out / "w_a0_d3_001.png");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.Out.Path()))
        ++files;
    EXPECT_EQ(files, 8u);
}

// What a batch that resumes lists for files an earlier run wrote: the same names, frames and
// bounds as the run that wrote them, with nothing written.
TEST(ExportJob, MeasuringGivesWhatRunningReports) {
    for (const char* format : {"bmp", "gif", "png"})
        for (const TExportDraws draws :
             {TExportDraws::OneFrame, TExportDraws::EveryFrame, TExportDraws::Sheet}) {
            if (draws == TExportDraws::Sheet && std::string(format) != "png") continue;
            if (draws == TExportDraws::OneFrame && std::string(format) == "gif") continue;
            TExportFixture f;
            TExportJob job = f.Job(format, draws, std::string("m.") + format);
            job.Trim = draws != TExportDraws::OneFrame;
            const TExportResult measured = MeasureExport(f.Source(), job);
            EXPECT_TRUE(std::filesystem::is_empty(f.Out.Path()));
            const TExportResult written = RunExport(f.Source(), f.Catalogue, job);
            ASSERT_EQ(measured.Files.size(), written.Files.size()) << format;
            EXPECT_EQ(ExportFiles(f.Source(), job).size(), written.Files.size()) << format;
            for (std::size_t i = 0; i < written.Files.size(); ++i) {
                EXPECT_EQ(measured.Files[i].Name, written.Files[i].Name);
                EXPECT_EQ(measured.Files[i].Frames, written.Files[i].Frames);
                EXPECT_EQ(measured.Files[i].Bounds, written.Files[i].Bounds) << format;
            }
        }
}

// The window's list of animated exports comes from the registry.
TEST(ExportJob, AnimatedChoicesComeFromTheRegistry) {
    std::vector<std::string> labels;
    for (const TExportChoice& choice : AnimatedExportChoices())
        labels.push_back(choice.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Animated GIF", "Animated WebP",
                                                "PNG frames (NAME_000.png ...)",
                                                "Sprite sheet (PNG and JSON)"}));
}
