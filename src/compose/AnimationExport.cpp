/*
 * Runs a whole animated export, from drawing the frames to the finished files. RunAnimationExport
 * builds a TExport, whose Run counts the frames first and then writes either one sheet with its
 * JSON or separate files for each view. Drawing calls Step, which reports progress and throws
 * TCancelled when told to stop. The results gather in Result, a member and not a return value, so
 * that they survive that throw.
 */
#include "compose/AnimationExport.h"

#include "codec/Gif.h"
#include "codec/Png.h"
#include "codec/WebP.h"
#include "core/base/Files.h"

namespace pelmora {

namespace {
// Thrown from a step the user cancelled; caught by RunAnimationExport alone.
struct TCancelled {};

// The index of the extension's dot, or the path's length without one. A dot before the last slash
// belongs to a folder: "out.d/walk.gif" gives 10, while "out.d/walk" gives its length, also 10.
std::size_t ExtensionAt(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path.size();
    return dot;
}

// An empty span makes the PNG writer leave out the alpha channel.
std::span<const std::uint8_t> Alpha(const TAnimationExport& job, const TCoverage& coverage) {
    return job.Transparent ? std::span<const std::uint8_t>(coverage.Bytes())
                           : std::span<const std::uint8_t>();
}

// Keeps references to the caller's arguments, so it must not outlive the call that made it.
class TExport {
public:
    TExport(const TViewSource& source, const TCatalogue& catalogue, const TAnimationExport& job,
            const TExportStep& step)
        : FSource(source), FCatalogue(catalogue), FJob(job), FStep(step) {}

    void Run() {
        // The total is settled before any drawing, so it stays the same through all progress
        // reports. Three views of 10 frames make 30, or 60 for a trimmed sheet.
        for (const TActionView& view : FJob.Views)
            FTotal += ActionFrameCount(FSource, view.Action, view.Direction);
        // A trimmed sheet draws every tile twice: once for the bounds, once for the sheet.
        if (FJob.Kind == TAnimationKind::Sheet && FJob.Trim) FTotal *= 2;
        if (FJob.Kind == TAnimationKind::Sheet) {
            WriteSheet();
            return;
        }
        const bool several = FJob.Views.size() > 1;
        for (const TActionView& view : FJob.Views) {
            const std::string name =
                several ? TaggedName(FJob.Target, view.Action, view.Direction) : FJob.Target;
            // Holds all frames of one view at once, because the trim must know the figure's extent
            // over every frame before the first is cut. They are released before the next view is
            // drawn.
            TAnimationFrames frames = Compose(view);
            // Each view is trimmed to its own figure, so files of different views may differ in
            // size; within one view all frames share one rectangle.
            if (FJob.Trim)
                CropFrames(frames, TrimBounds(FigureBounds(frames), FJob.Margin, FJob.Look.Width,
                                              FJob.Look.Height));
            if (FJob.Kind == TAnimationKind::PngFrames) {
                const auto count = static_cast<std::int32_t>(frames.Count());
                for (std::int32_t n = 0; n < count; ++n) {
                    const std::string file = FrameFileName(name, n, count);
                    const auto f = static_cast<std::size_t>(n);
                    WritePng(file, frames.Pixels[f], Alpha(FJob, frames.Coverage[f]), FJob.Keep);
                    // Listed only once WritePng has returned, so a cancel or failure never leaves
                    // an incomplete file in the list.
                    Result.Written.push_back(file);
                }
                continue;
            }
            const TImageFormat& format =
                FJob.Kind == TAnimationKind::Gif ? GifFormat() : WebPFormat();
            // Keeps the worst value over all views.
            Result.ReductionError = std::max(
                Result.ReductionError,
                WriteAnimationFile(format, name, frames, FJob.Timing, FJob.Transparent, FJob.Keep));
            Result.Written.push_back(name);
        }
    }

    TAnimationExportResult Result;

private:
    void Step() {
        // Counts up before reporting, so the first report is 1 of the total. Without a callback
        // nothing is counted and the export can't be cancelled.
        if (FStep && !FStep(++FDone, FTotal)) throw TCancelled{};
    }

    TAnimationFrames Compose(const TActionView& view) {
        return ComposeAnimation(FSource, view.Action, view.Direction, FJob.Look,
                                [this] { Step(); });
    }

    void WriteSheet() {
        TSheetLayout layout =
            PlanSheet(FSource, FJob.Views, FJob.Look.Width, FJob.Look.Height, FJob.Look.Scale);
        if (FJob.Trim) {
            TBounds figure;
            for (const TActionView& view : FJob.Views) {
                // The frames are a temporary that goes at the end of this statement, so only one
                // view's frames are in memory at a time; the sheet pass draws them again.
                const TBounds bounds = FigureBounds(Compose(view));
                if (bounds.Empty()) continue;
                figure = figure.Empty() ? bounds
                                        : TBounds{std::min(figure.Left, bounds.Left),
                                                  std::min(figure.Top, bounds.Top),
                                                  std::max(figure.Right, bounds.Right),
                                                  std::max(figure.Bottom, bounds.Bottom)};
            }
            // One rectangle serves all views, so the tiles keep a common size. It must be applied
            // before the writer is made, which takes its width and height from the layout.
            CropSheet(layout, TrimBounds(figure, FJob.Margin, FJob.Look.Width, FJob.Look.Height));
        }
        {
            // The sheet takes its name only once its last row is written.
            TPngWriter png(FJob.Target, static_cast<int>(layout.Width()),
                           static_cast<int>(layout.Height()), FJob.Transparent, FJob.Keep);
            // Rows go to the writer as each band arrives. A cancel thrown in here destroys the
            // unfinished writer, which abandons its output.
            RenderSheet(
                FSource, layout, FJob.Look.Background, FJob.Transparent, [this] { Step(); },
                [&](const TBitmap24& band, const TCoverage* coverage) {
                    for (int y = 0; y < band.Height(); ++y)
                        png.WriteRow(band.Row(y), coverage ? coverage->Row(y) : nullptr);
                });
            png.Finish();
        }
        // Listed before the JSON is written, as the sheet is complete by now and stays even if the
        // JSON fails.
        Result.Written.push_back(FJob.Target);
        const std::string jsonName = SheetJsonName(FJob.Target);
        const std::string json = SheetJson(layout, FCatalogue, FJob.Look.Background,
                                           FJob.Transparent, SheetImageName(jsonName, FJob.Target));
        WriteWholeFile(jsonName, {json.begin(), json.end()}, jsonName, FJob.Keep);
        Result.Written.push_back(jsonName);
    }

    const TViewSource& FSource;
    const TCatalogue& FCatalogue;
    const TAnimationExport& FJob;
    const TExportStep& FStep;
    std::int64_t FDone = 0;
    std::int64_t FTotal = 0;
};
} // namespace

TAnimationExportResult RunAnimationExport(const TViewSource& source, const TCatalogue& catalogue,
                                          const TAnimationExport& job, const TExportStep& step) {
    TExport run(source, catalogue, job, step);
    try {
        run.Run();
    } catch (const TCancelled&) {
        run.Result.Cancelled = true;
    }
    return run.Result;
}

std::string SheetJsonName(const std::string& target) {
    return target.substr(0, ExtensionAt(target)) + ".json";
}

} // namespace pelmora
