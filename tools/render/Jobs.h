#pragma once

#include "Game.h"
#include "Options.h"
#include "Progress.h"
#include "export/ExportJob.h"

#include <ostream>

namespace pelmora::render {

// The export the options ask for, of the batch's views (actions top to bottom, directions in
// order within each):
// - -o with a one-picture format (.bmp, .png): the view at --frame as the window shows it;
// - -o with an animated format (.gif, .webp): frames 0 to n - 1 of each view, n the largest
//   frame count among the layers drawn, each shown --delay ms, --loop as the loop count, one
//   crop for all frames with --trim (grown by --margin);
// - --frames FIRST.png: the same frames as numbered pictures, FIRST_000.png ...;
// - --export FIRST.bmp: what the viewer's "&Export Animation..." writes on a 24-bit screen,
//   as many frames as the first group's first animation has;
// - --sheet: every view a row of tiles, with --json its description, --trim one crop for all
//   tiles.
// With --all-actions or --all-directions each view's files carry _aA_dD (an export series:
// before the name's last four characters).
TExportJob JobOf(const TRenderGame& game, const TRenderOptions& options);

// Runs JobOf's export with the progress line; each file whose frames had their colours reduced
// is noted on `err` unless --quiet. Returns what was written (nothing for an export series when
// the first group's first animation has no frames, which is noted unless --quiet).
TExportResult RunRenderJob(const TRenderGame& game, const TRenderOptions& options,
                           TProgress& progress, std::ostream& err);

// The note for a file whose GIF frames were reduced to 255 colours, at most `error` off.
std::string ReductionNote(const std::string& file, int error);

} // namespace pelmora::render
