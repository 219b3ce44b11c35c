#include "export/ExportJob.h"

#include "compose/Palette.h"
#include "compose/Zoom.h"
#include "core/base/Error.h"
#include "core/data/CachedEntries.h"
#include "export/SheetJson.h"

#include <algorithm>
#include <cstring>

namespace pelmora {

namespace {
// Thrown from a step the caller stopped; caught by RunExport alone.
struct TCancelled {};

std::size_t ExtensionAt(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path.size();
    return dot;
}

// Draws the frames of views at the look's size: RenderView's steps with one canvas, picture
// and entry buffer for all of them, and the entries read through a small cache, since a
// series draws the same few entries frame after frame.
// Where nothing asks which pixels the layers drew (a plain series), they are not tracked.
class TDrawer {
public:
    TDrawer(const TViewSource& source, const TAnimationLook& look, bool covered)
        : FCached(source.Anims), FSource(source.ReadingAnims(FCached)), FLook(look),
          FCovered(covered) {}

    const TViewSource& Source() const { return FSource; }

    void Draw(const TActionView& view, std::int32_t frame) {
        TViewState state;
        state.Action = view.Action;
        state.Direction = view.Direction;
        state.Scale = FLook.Scale;
        state.Background = FLook.Background;
        state.Frame = frame;
        // Made at the first drawing, after the size was checked.
        if (FPicture.Width() != FLook.Width || FPicture.Height() != FLook.Height) {
            FPicture = TBitmap24(FLook.Width, FLook.Height);
            if (FCovered) FCoverage = TCoverage(FLook.Width, FLook.Height);
            FFilled = false;
        }
        ComposeCanvas(FCanvas, FCovered ? &FCanvasCoverage : nullptr, FEntry, FSource, state);
        // Every drawing has the same background around the canvas: it is filled once.
        if (FFilled)
            EnlargeToSideOver(FCanvas, FLook.ShownSide(), FPicture);
        else
            EnlargeToSide(FCanvas, FLook.ShownSide(), FLook.Background, FPicture);
        FFilled = true;
        if (FCovered) EnlargeToSide(FCanvasCoverage, FLook.ShownSide(), FCoverage);
    }
    const TBitmap24& Picture() const { return FPicture; }
    const TCoverage& Coverage() const { return FCoverage; }

private:
    TCachedEntries FCached;
    TViewSource FSource;
    TAnimationLook FLook;
    TBitmap24 FCanvas, FPicture;
    TCoverage FCanvasCoverage, FCoverage;
    TMemoryStream FEntry;
    bool FCovered;
    bool FFilled = false; // the picture holds the background around the canvas
};

class TExport;

// The frames of one view, drawn when asked for, cut to the crop and, for a format of few
// colours, reduced: what a format's writer goes through once or more.
class TViewFrames final : public TFrameSource {
public:
    TViewFrames(TExport& run, const TActionView& view, std::int32_t count, const TBounds& crop);
    int Width() const override { return FCrop.Width(); }
    int Height() const override { return FCrop.Height(); }
    std::size_t Count() const override { return static_cast<std::size_t>(FCount); }
    TAnimationFrame Frame(std::size_t n) override;

    TBounds Figure; // what the layers drew, within the crop, over the frames drawn so far

private:
    TExport& FRun;
    TActionView FView;
    std::int32_t FCount;
    TBounds FCrop;
    TBitmap24 FPixels;
    TCoverage FCoverage;
};

class TExport {
public:
    // Whether the drawings track which pixels the layers drew: for transparency, a trim, and
    // the bounds a picture or an animation reports; a plain series needs none of them.
    static bool Covered(const TExportJob& job) {
        return job.Transparent || job.Trim || job.Draws != TExportDraws::EveryFrame ||
               !job.Format || job.Format->Has(kAnimation);
    }

    TExport(const TViewSource& source, const TCatalogue& catalogue, const TExportJob& job,
            const TExportStep& step, bool measureOnly = false)
        : FDrawer(source, job.Look, Covered(job)), FCatalogue(catalogue), FJob(job), FStep(step),
          FMeasureOnly(measureOnly) {}

    std::string ViewTarget(const TActionView& view) const {
        return FJob.TagViews
                   ? FJob.Naming->Tagged(FJob.Target, ViewTag(view.Action, view.Direction))
                   : FJob.Target;
    }

    std::int32_t FrameCount(const TActionView& view) const {
        return FJob.SeriesFrames >= 0
                   ? FJob.SeriesFrames
                   : ActionFrameCount(FDrawer.Source(), view.Action, view.Direction);
    }

    bool Animated() const { return FJob.Format->Has(kAnimation); }

    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        if (FJob.Draws == TExportDraws::Sheet) {
            files.push_back(FJob.Target);
            if (!FJob.JsonTarget.empty()) files.push_back(FJob.JsonTarget);
            return files;
        }
        const std::string ending(FJob.Format->Extensions().front());
        for (const TActionView& view : FJob.Views) {
            const std::string name = ViewTarget(view);
            if (FJob.Draws == TExportDraws::OneFrame || Animated()) {
                files.push_back(name);
                continue;
            }
            const std::int32_t count = FrameCount(view);
            for (std::int32_t n = 0; n < count; ++n)
                files.push_back(FJob.Naming->Frame(name, n, count, ending));
        }
        return files;
    }

    void Run() {
        if (FJob.Draws == TExportDraws::Sheet) {
            WriteSheet();
            return;
        }
        CheckPictureSize(*FJob.Format, FJob.Look.Width, FJob.Look.Height);
        if (!FMeasureOnly) CheckTargets(Files(), FJob.Keep);
        // Every drawing is a step: a trimmed export draws each frame once more for the bounds,
        // a format of few colours once more for them.
        const int passes =
            1 + (FJob.Trim ? 1 : 0) +
            (FJob.Draws == TExportDraws::EveryFrame && Animated() && FJob.Format->Has(kPalette)
                 ? 1
                 : 0);
        for (const TActionView& view : FJob.Views)
            FTotal += passes * (FJob.Draws == TExportDraws::OneFrame ? 1 : FrameCount(view));
        for (const TActionView& view : FJob.Views) {
            if (FJob.Draws == TExportDraws::OneFrame)
                WritePicture(view);
            else
                WriteFrames(view);
        }
    }

    void Step(const char* what) {
        if (FStep && !FStep(what, ++FDone, FTotal)) throw TCancelled{};
    }

    TDrawer& Drawer() { return FDrawer; }
    const TExportJob& Job() const { return FJob; }

    TExportResult Result;

private:
    TAnimationFrame Picture(const TBitmap24& pixels, const TCoverage& coverage) const {
        return {{pixels,
                 FJob.Transparent ? std::span<const std::uint8_t>(coverage.Bytes())
                                  : std::span<const std::uint8_t>(),
                 FJob.BitsPerPixel},
                FJob.Timing.DelayMs};
    }

    void WritePicture(const TActionView& view) {
        Step("Drawing picture");
        FDrawer.Draw(view, FJob.Frame);
        const std::string name = ViewTarget(view);
        const TBounds figure = CoverageBounds(FDrawer.Coverage());
        if (!FMeasureOnly)
            FJob.Format->WritePicture(name, Picture(FDrawer.Picture(), FDrawer.Coverage()).Picture);
        Result.Files.push_back(
            {name, 1, figure.Empty() ? std::nullopt : std::optional<TBounds>(figure)});
    }

    // The crop of a view's frames: the whole picture, or with Trim the figure over all of them
    // (a pass of its own) and the margin.
    TBounds Crop(const TActionView& view, std::int32_t count) {
        if (!FJob.Trim) return {0, 0, FJob.Look.Width, FJob.Look.Height};
        TBounds figure;
        for (std::int32_t n = 0; n < count; ++n) {
            Step("Measuring frame");
            FDrawer.Draw(view, n);
            figure = UnionBounds(figure, CoverageBounds(FDrawer.Coverage()));
        }
        return TrimBounds(figure, FJob.Margin, FJob.Look.Width, FJob.Look.Height);
    }

    void WriteFrames(const TActionView& view) {
        const std::string name = ViewTarget(view);
        const std::int32_t count = FrameCount(view);
        TViewFrames frames(*this, view, count, Crop(view, count));
        if (Animated()) {
            FReduction = 0;
            if (FMeasureOnly)
                for (std::int32_t n = 0; n < count; ++n)
                    frames.Frame(static_cast<std::size_t>(n));
            else
                FReduction = WriteAnimation(
                    *FJob.Format, name, frames, FJob.Timing.Loops,
                    FJob.Transparent ? std::nullopt : std::optional<TColor>(FJob.Look.Background));
            Result.ReductionError = std::max(Result.ReductionError, FReduction);
            Result.Files.push_back(
                {name, count,
                 frames.Figure.Empty() ? std::nullopt : std::optional<TBounds>(frames.Figure),
                 FReduction});
            return;
        }
        const std::string ending(FJob.Format->Extensions().front());
        for (std::int32_t n = 0; n < count; ++n) {
            const std::string file = FJob.Naming->Frame(name, n, count, ending);
            if (!FMeasureOnly)
                FJob.Format->WritePicture(file, frames.Frame(static_cast<std::size_t>(n)).Picture);
            Result.Files.push_back({file, 1, std::nullopt});
        }
    }

    void WriteSheet() {
        if (!FJob.Format->Has(kRows))
            throw Error("A sheet is written as " + EndingList(kRows) + ", not as " +
                        UpperName(*FJob.Format));
        if (!FMeasureOnly) {
            CheckTarget(FJob.Target, FJob.Keep);
            if (!FJob.JsonTarget.empty()) CheckTarget(FJob.JsonTarget, FJob.Keep);
        }
        TSheetLayout layout = PlanSheet(FDrawer.Source(), FJob.Views, FJob.Look.Width,
                                        FJob.Look.Height, FJob.Look.Scale);
        std::int64_t tiles = 0;
        for (const TSheetRow& row : layout.Rows)
            tiles += row.Frames;
        if (FMeasureOnly) {
            Result.Files.push_back({FJob.Target, tiles, std::nullopt});
            if (!FJob.JsonTarget.empty())
                Result.Files.push_back({FJob.JsonTarget, 0, std::nullopt});
            return;
        }
        // A trimmed sheet draws every tile twice: once for the bounds, once for the sheet.
        FTotal = FJob.Trim ? 2 * tiles : tiles;
        if (FJob.Trim) {
            TBounds figure;
            for (const TSheetRow& row : layout.Rows)
                for (std::int32_t n = 0; n < row.Frames; ++n) {
                    Step("Measuring tile");
                    FDrawer.Draw({row.Action, row.Direction}, n);
                    figure = UnionBounds(figure, CoverageBounds(FDrawer.Coverage()));
                }
            CropSheet(layout, TrimBounds(figure, FJob.Margin, FJob.Look.Width, FJob.Look.Height));
        }
        CheckPictureSize(*FJob.Format, layout.Width(), layout.Height());
        {
            // Half a sheet is no sheet: the picture takes its name only once its last row is
            // written, and a failure before that leaves whatever file had the name as it was.
            const std::unique_ptr<TRowWriter> rows = FJob.Format->BeginRows(
                FJob.Target, static_cast<int>(layout.Width()), static_cast<int>(layout.Height()),
                FJob.Transparent, FJob.Keep);
            RenderSheet(
                FDrawer.Source(), layout, FJob.Look.Background, FJob.Transparent,
                [this] { Step("Drawing tile"); },
                [&](const TBitmap24& band, const TCoverage* coverage) {
                    for (int y = 0; y < band.Height(); ++y)
                        rows->WriteRow(band.Row(y), coverage ? coverage->Row(y) : nullptr);
                });
            rows->Finish();
        }
        Result.Files.push_back({FJob.Target, tiles, std::nullopt});
        if (FJob.JsonTarget.empty()) return;
        const std::string json =
            SheetJson(layout, FCatalogue, FJob.Look.Background, FJob.Transparent,
                      SheetImageName(FJob.JsonTarget, FJob.Target));
        WriteWholeFile(FJob.JsonTarget, {json.begin(), json.end()}, FJob.JsonTarget, FJob.Keep);
        Result.Files.push_back({FJob.JsonTarget, 0, std::nullopt});
    }

    TDrawer FDrawer;
    const TCatalogue& FCatalogue;
    const TExportJob& FJob;
    const TExportStep& FStep;
    bool FMeasureOnly;
    int FReduction = 0; // of the animation in hand
    std::int64_t FDone = 0;
    std::int64_t FTotal = 0;
};

TViewFrames::TViewFrames(TExport& run, const TActionView& view, std::int32_t count,
                         const TBounds& crop)
    : FRun(run), FView(view), FCount(count), FCrop(crop) {
    if (crop.Left != 0 || crop.Top != 0 || crop.Width() != run.Job().Look.Width ||
        crop.Height() != run.Job().Look.Height) {
        FPixels = TBitmap24(crop.Width(), crop.Height());
        FCoverage = TCoverage(crop.Width(), crop.Height());
    }
}

TAnimationFrame TViewFrames::Frame(std::size_t n) {
    const TExportJob& job = FRun.Job();
    FRun.Step("Drawing frame");
    TDrawer& drawer = FRun.Drawer();
    drawer.Draw(FView, static_cast<std::int32_t>(n));
    // An uncropped frame is the drawing itself; only a crop is copied out of it.
    const bool whole = FCrop.Left == 0 && FCrop.Top == 0 &&
                       FCrop.Width() == drawer.Picture().Width() &&
                       FCrop.Height() == drawer.Picture().Height();
    const TBitmap24& pixels = whole ? drawer.Picture() : FPixels;
    const TCoverage& coverage = whole ? drawer.Coverage() : FCoverage;
    for (int y = 0; !whole && y < FCrop.Height(); ++y) {
        std::memcpy(FPixels.Row(y), drawer.Picture().Row(FCrop.Top + y) + 3 * FCrop.Left,
                    static_cast<std::size_t>(FCrop.Width()) * 3);
        std::memcpy(FCoverage.Row(y), drawer.Coverage().Row(FCrop.Top + y) + FCrop.Left,
                    static_cast<std::size_t>(FCrop.Width()));
    }
    // The figure's bounds are told of animations only.
    if (FRun.Animated()) Figure = UnionBounds(Figure, CoverageBounds(coverage));
    return {{pixels,
             job.Transparent ? std::span<const std::uint8_t>(coverage.Bytes())
                             : std::span<const std::uint8_t>(),
             job.BitsPerPixel},
            job.Timing.DelayMs};
}
} // namespace

TAnimationFrame TReducedFrames::Frame(std::size_t n) {
    TAnimationFrame frame = FFrames.Frame(n);
    if (CountColours(frame.Picture.Pixels, frame.Picture.Coverage, FMost) <= FMost) return frame;
    FPixels = frame.Picture.Pixels;
    Error = std::max(Error, ReduceColours(FPixels, frame.Picture.Coverage, FMost, FExact));
    return {{FPixels, frame.Picture.Coverage, frame.Picture.BitsPerPixel}, frame.DelayMs};
}

int WriteAnimation(const TImageFormat& format, const std::string& path, TFrameSource& frames,
                   int loops, std::optional<TColor> exact) {
    if (!format.Has(kPalette)) {
        format.WriteAnimation(path, frames, loops);
        return 0;
    }
    // The most colours a frame holds beside its transparent entry.
    constexpr int kColours = 255;
    TReducedFrames reduced(frames, kColours, exact);
    format.WriteAnimation(path, reduced, loops);
    return reduced.Error;
}

std::vector<std::string> ExportFiles(const TViewSource& source, const TExportJob& job) {
    static const TCatalogue none;
    static const TExportStep silent;
    TExport run(source, none, job, silent);
    return run.Files();
}

TExportResult RunExport(const TViewSource& source, const TCatalogue& catalogue,
                        const TExportJob& job, const TExportStep& step) {
    if (!job.Format) throw Error("An export needs a format");
    TExport run(source, catalogue, job, step);
    try {
        run.Run();
    } catch (const TCancelled&) {
        run.Result.Cancelled = true;
    }
    return run.Result;
}

TExportResult MeasureExport(const TViewSource& source, const TExportJob& job) {
    if (!job.Format) throw Error("An export needs a format");
    static const TCatalogue none;
    static const TExportStep silent;
    TExport run(source, none, job, silent, true);
    run.Run();
    return run.Result;
}

std::vector<TExportChoice> AnimatedExportChoices() {
    std::vector<TExportChoice> choices;
    for (const TImageFormat* format : FormatsWith(kAnimation))
        choices.push_back({format, TExportDraws::EveryFrame, "Animated " + UpperName(*format)});
    for (const TImageFormat* format : FormatsWith(kSequence | kTransparency)) {
        const std::string ending(format->Extensions().front());
        choices.push_back({format, TExportDraws::EveryFrame,
                           UpperName(*format) + " frames (NAME_000." + ending + " ...)"});
    }
    for (const TImageFormat* format : FormatsWith(kRows))
        choices.push_back(
            {format, TExportDraws::Sheet, "Sprite sheet (" + UpperName(*format) + " and JSON)"});
    return choices;
}

std::string SheetJsonName(const std::string& target) {
    return target.substr(0, ExtensionAt(target)) + ".json";
}

} // namespace pelmora
