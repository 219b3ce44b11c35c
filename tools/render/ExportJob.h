#pragma once

#include "Game.h"
#include "Options.h"
#include "Progress.h"

#include <string>

namespace pelmora::render {

// The first name of one series of a batch export: `first` with "_a<action>_d<direction>" put
// before its last four characters (the part the viewer's frame names replace), so
// walk.bmp gives walk_a2_d5.bmp and its frames walk_a2_d5-1.bmp ...; a file name of fewer
// than four characters gives _a2_d5.bmp.
std::string SeriesName(const std::string& first, int action, int direction);

// --export: what the viewer's "&Export Animation..." writes on a 24-bit screen with the same
// choices, once per action and direction of the batch. Returns the number of files written
// (0 when the first group's first animation has no frames, as in the viewer).
std::int64_t RunExport(const TRenderGame& game, const TRenderOptions& options, TProgress& progress);

} // namespace pelmora::render
