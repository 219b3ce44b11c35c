#pragma once

#include "catalogue/Catalogue.h"
#include "compose/Animation.h"
#include "compose/Sheet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelmora {

// What an animated export writes for each action and direction: one animated GIF or WebP,
// numbered PNG frames, or all of them as rows of one sprite sheet PNG with its JSON beside it.
enum class TAnimationKind { Gif, WebP, PngFrames, Sheet };

struct TAnimationExport {
    TAnimationKind Kind = TAnimationKind::Gif;
    std::vector<TActionView> Views; // in order; more than one tags each file's name
    TAnimationLook Look;
    TAnimationTiming Timing;
    bool Transparent = false; // alpha 0 where no layer drew
    bool Trim = false;        // crop to the figure over all frames (of the sheet: all tiles)
    int Margin = 0;           // around a trimmed figure, within the picture
    std::string Target;       // the file chosen: NAME.gif, NAME.webp, NAME.png
    TFileSet Keep;            // files never to write (the game's)
};

struct TAnimationExportResult {
    std::vector<std::string> Written; // complete files, in the order written
    bool Cancelled = false;
    int ReductionError = 0; // the largest error of a GIF colour reduction; 0 when exact
};

// Told how far an export has come (frames drawn of all it will draw); returns false to stop.
using TExportStep = std::function<bool(std::int64_t done, std::int64_t total)>;

// Runs the export. Names: for one view, GIF and WebP go to Target, PNG frames to
// FrameFileName(Target, n, count); for several, each view's files take TaggedName(Target,
// action, direction) first. A sheet goes to Target (one row per view, see RenderSheet) and its
// JSON, as the renderer writes it, to Target with ".json" for its extension. Every file is
// written through a temporary, so a cancel or a failure leaves only complete files (and any
// file of the same name as it was); a target in Keep is refused: a cancel
// returns with Cancelled set and the files done before it; a failure throws as the view or the
// writer does (files done before it stay).
TAnimationExportResult RunAnimationExport(const TViewSource& source, const TCatalogue& catalogue,
                                          const TAnimationExport& job, const TExportStep& step);

// The JSON file written beside a sheet: `target` with ".json" for its extension.
std::string SheetJsonName(const std::string& target);

} // namespace pelmora
