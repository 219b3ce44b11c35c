#pragma once

#include "Game.h"
#include "Options.h"
#include "Progress.h"
#include "SheetLayout.h"

#include <functional>

namespace pelmora::render {

// Receives the sheet one row of tiles at a time, top to bottom: a picture as wide as the sheet
// and one tile high, valid until the next call.
using TSheetBand = std::function<void(const TBitmap24& band)>;

// Draws every tile of the layout, a row of tiles at a time, so only one row is ever held:
// the tile of row r, column n is the view of the row's action and direction at frame n, at
// the tile's size, exactly as -o would draw it. Tiles past a row's frames are background.
// Fails as the view does; bands handed over before stay handed over.
void RenderSheet(const TRenderGame& game, const TRenderOptions& options, const TSheetLayout& layout,
                 TProgress& progress, const TSheetBand& band);

// --sheet, and --json beside it: the PNG is written as its bands are drawn. A failure after
// the file was created removes it. Returns the number of tiles drawn.
std::int64_t RunSheet(const TRenderGame& game, const TRenderOptions& options, TProgress& progress);

} // namespace pelmora::render
