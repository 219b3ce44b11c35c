#pragma once

#include "Game.h"
#include "Options.h"
#include "Progress.h"
#include "SheetLayout.h"

namespace pelmora::render {

// Draws every tile of the layout: the tile of row r, column n is the view of the row's action
// and direction at frame n, at the tile's size, exactly as -o would draw it. Tiles past a
// row's frames are background.
TBitmap24 RenderSheet(const TRenderGame& game, const TRenderOptions& options,
                      const TSheetLayout& layout, TProgress& progress);

// --sheet, and --json beside it. Returns the number of tiles drawn.
std::int64_t RunSheet(const TRenderGame& game, const TRenderOptions& options, TProgress& progress);

} // namespace pelmora::render
