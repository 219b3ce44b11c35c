#pragma once

#include "Game.h"
#include "Options.h"
#include "Progress.h"
#include "SheetLayout.h"

namespace pelmora::render {

// Draws every tile of the layout with the options' background, a row of tiles at a time (see
// pelmora::RenderSheet), with the coverage when --transparent asks for it; each tile drawn is a
// step of `progress`. Tiles past a row's frames are background. Fails as the view does; bands
// handed over before stay handed over.
void RenderSheet(const TRenderGame& game, const TRenderOptions& options, const TSheetLayout& layout,
                 TProgress& progress, const TSheetBand& band);

// --sheet, and --json beside it: the PNG is written as its bands are drawn, with alpha from the
// coverage under --transparent (0 where no layer drew, 255 elsewhere). A failure after the file
// was created removes it. Returns the number of tiles drawn.
std::int64_t RunSheet(const TRenderGame& game, const TRenderOptions& options, TProgress& progress);

} // namespace pelmora::render
