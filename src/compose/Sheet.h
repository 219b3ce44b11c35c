#pragma once

#include "catalogue/Catalogue.h"
#include "compose/Animation.h"
#include "compose/View.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// An action in a direction, as a batch lists them.
struct TActionView {
    int Action = 0;
    int Direction = 0;
};

// One row of tiles: frames 0 .. Frames-1 of an action in a direction.
struct TSheetRow {
    int Action = 0;
    int Direction = 0;
    std::int32_t Frames = 1;
};

// Rows of one action and direction each, in the order asked for; every tile TileWidth x
// TileHeight, the sheet as wide as its longest row. A tile is the part at (CropLeft, CropTop)
// of the view drawn at ViewWidth x ViewHeight; uncropped, the whole view.
struct TSheetLayout {
    int TileWidth = 0;
    int TileHeight = 0;
    int ViewWidth = 0;
    int ViewHeight = 0;
    int CropLeft = 0;
    int CropTop = 0;
    int ScaleIndex = 0;
    int Scale = 1;   // the enlargement factor
    int AnchorX = 0; // the canvas anchor's top-left pixel within a tile; may lie outside it
    int AnchorY = 0;
    std::int32_t Columns = 0;
    std::vector<TSheetRow> Rows;

    std::int64_t Width() const { return std::int64_t{Columns} * TileWidth; }
    std::int64_t Height() const { return static_cast<std::int64_t>(Rows.size()) * TileHeight; }
};

// Sheets larger than this many pixels are refused before any is drawn.
inline constexpr std::int64_t kMaxSheetPixels = std::int64_t{1} << 28;

// The layout of a sheet of the views, tiles of width x height at the scale (an index); each
// row holds ActionFrameCount's frames. Fails with "The sheet would be W x H pixels, ..." beyond
// kMaxSheetPixels, or as ActionFrameCount does.
TSheetLayout PlanSheet(const TViewSource& source, std::span<const TActionView> views, int width,
                       int height, int scaleIndex);

// Makes every tile the part `crop` of the view (within ViewWidth x ViewHeight), the anchor
// moving with it.
void CropSheet(TSheetLayout& layout, const TBounds& crop);

// Receives the sheet one row of tiles at a time, top to bottom: a picture as wide as the sheet
// and one tile high, and its coverage when asked for (else null), valid until the next call.
using TSheetBand = std::function<void(const TBitmap24& band, const TCoverage* coverage)>;

// Draws every tile of the layout, a row of tiles at a time, so only one row is ever held: the
// tile of row r, column n is the view of the row's action and direction at frame n, exactly as
// RenderView draws it at the view's size, cut to the tile. Tiles past a row's frames are
// background, and undrawn. `beforeTile` (when given) is called before each tile is drawn and
// may throw to stop. Fails as the view does; bands handed over before stay handed over.
void RenderSheet(const TViewSource& source, const TSheetLayout& layout, TColor background,
                 bool coverage, const std::function<void()>& beforeTile, const TSheetBand& band);

// The sheet's name as the JSON file `json` beside it refers to it: relative to the JSON's
// folder when it can be, else as given.
std::string SheetImageName(const std::string& json, const std::string& image);

} // namespace pelmora
