#pragma once

#include "catalogue/Catalogue.h"
#include "codec/Format.h"
#include "compose/Animation.h"
#include "compose/Sheet.h"
#include "export/Naming.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// What an export draws of each view: one frame (a picture), every frame (one animated file
// when the format holds animations, else a numbered series of pictures), or every frame of
// every view as the tiles of one sheet.
enum class TExportDraws { OneFrame, EveryFrame, Sheet };

// One export, as the window's dialogs and pelmora-render's options both describe it.
struct TExportJob {
    std::vector<TActionView> Views; // in order
    TExportDraws Draws = TExportDraws::EveryFrame;
    std::int32_t Frame = 0;         // OneFrame: the frame counter
    std::int32_t SeriesFrames = -1; // a series of this many frames; -1: the action's own count
    const TImageFormat* Format = nullptr; // from the registry; sheets need kRows
    const TNaming* Naming = &ExtensionNaming();
    bool TagViews = false; // each view's files take Naming->Tagged(Target, ViewTag(a, d))
    TAnimationLook Look;
    TAnimationTiming Timing;
    int BitsPerPixel = 24;    // where the format offers depths (BMP)
    bool Transparent = false; // alpha 0 where no layer drew
    bool Trim = false;        // crop to the figure over all frames (of a sheet: all tiles)
    int Margin = 0;           // around a trimmed figure, within the picture
    std::string Target;       // the file chosen
    std::string JsonTarget;   // a sheet's description; empty: none
    TFileSet Keep;            // files never to write (the game's)
};

// A file written: its frames (a series' file: 1; a sheet: its tiles) and, for a picture or an
// animation, the smallest rectangle its layers drew in (none when they drew nothing).
struct TExportedFile {
    std::string Name;
    std::int64_t Frames = 1;
    std::optional<TBounds> Bounds;
    int ReductionError = 0; // the largest error of its frames' colour reduction; 0 when exact
};

struct TExportResult {
    std::vector<TExportedFile> Files; // complete files, in the order written
    bool Cancelled = false;
    int ReductionError = 0; // the largest error of a colour reduction; 0 when exact
};

// Told how far an export has come: `what` is drawn ("Drawing frame"), `done` of `total`
// drawings; returns false to stop.
using TExportStep = std::function<bool(const char* what, std::int64_t done, std::int64_t total)>;

// Another source's frames, each brought down to `most` colours by ReduceColours when it shows
// more (drawn pixels only when the frames carry coverage); frames that fit pass exactly.
class TReducedFrames final : public TFrameSource {
public:
    // `exact`: a colour every reduced table keeps exact (an opaque frame's background).
    TReducedFrames(TFrameSource& frames, int most, std::optional<TColor> exact = std::nullopt)
        : FFrames(frames), FMost(most), FExact(exact) {}
    int Width() const override { return FFrames.Width(); }
    int Height() const override { return FFrames.Height(); }
    std::size_t Count() const override { return FFrames.Count(); }
    TAnimationFrame Frame(std::size_t n) override;

    int Error = 0; // the largest error a reduction made; 0 when every frame was exact

private:
    TFrameSource& FFrames;
    int FMost;
    std::optional<TColor> FExact;
    TBitmap24 FPixels;
};

// Writes the frames with `format`, reduced first to 255 colours a frame when the format has
// kPalette, keeping `exact` (an opaque frame's background) exact in every reduced table; returns
// the largest error a reduction made. Fails as the format does.
int WriteAnimation(const TImageFormat& format, const std::string& path, TFrameSource& frames,
                   int loops, std::optional<TColor> exact = std::nullopt);

// The files the job will write, in order, without drawing anything (a sheet's JSON last).
std::vector<std::string> ExportFiles(const TViewSource& source, const TExportJob& job);

// Runs the export. Every file is written through a temporary, so a cancel or a failure leaves
// only complete files (and any file of the same name as it was); every target is checked
// against Keep before anything is drawn, and a size the format cannot hold is refused then too.
// Frames of animations are drawn and written one at a time (a trimmed export draws them once
// more for the bounds, a GIF once more for its colours), so memory holds one frame. For a
// format of kPalette, a frame of more colours is reduced by ReduceColours first. A cancel
// returns with Cancelled set and the files done before it; a failure throws as the view or the
// writer does (files done before it stay).
TExportResult RunExport(const TViewSource& source, const TCatalogue& catalogue,
                        const TExportJob& job, const TExportStep& step = {});

// What RunExport would report, with nothing written: every file's name, frames and bounds,
// drawn but not encoded (a sheet's tiles are counted, not drawn). For the index of a batch that
// resumes. Fails as the view does.
TExportResult MeasureExport(const TViewSource& source, const TExportJob& job);

// One entry of the window's list of animated exports: a format of the registry and what it
// draws, with the words the list shows ("Animated GIF").
struct TExportChoice {
    const TImageFormat* Format = nullptr;
    TExportDraws Draws = TExportDraws::EveryFrame;
    std::string Label;
};

// The animated exports the registry offers, in its order within each kind: every animated
// format, then frames of every format that holds a series with transparency, then a sheet of
// every format written a row at a time.
std::vector<TExportChoice> AnimatedExportChoices();

// The JSON file the window writes beside a sheet: `target` with ".json" for its extension.
std::string SheetJsonName(const std::string& target);

} // namespace pelmora
