#pragma once

#include "import/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// One tile of a sprite sheet as its JSON index lists it: the rectangle, and the catalogue's
// action index, the direction (0 to 7) and the frame it shows.
struct TSheetTile {
    int X = 0, Y = 0, W = 0, H = 0;
    int Action = 0;
    int Direction = 0;
    int Frame = 0;
};

// What an import needs of the JSON a sheet export writes beside its sheet: the sheet's file
// name (relative to the JSON's folder), the enlargement, the anchor's top-left pixel within
// every tile, the tiles ("frames").
struct TSheetIndex {
    std::string Image;
    int Scale = 1;
    TPoint Anchor;
    std::vector<TSheetTile> Tiles;
};

// Reads the JSON text with the JSON library. Fails with "<name> is not a sheet index (<what is
// wrong>)" for text that is no JSON, a missing or mistyped field, a scale other than 1, 2 or 4,
// or a tile of no pixels; fields it does not use are ignored.
TSheetIndex ParseSheetIndex(const std::string& text, const std::string& name);

// The frames of the sheet's tiles, in the index's order: each tile cut out of the sheet and,
// for a scale above 1, brought back to scale 1 by taking one pixel of each square of Scale x
// Scale that the anchor's square lines up with; each with the anchor as its Anchor and named
// "<sheetName> tile <action>/<direction>/<frame>". Fails with "<sheetName>: tile ... lies
// outside the sheet", or "<sheetName>: the tiles hold more than ... pixels" when all tiles
// together would hold more than 8 x `maxPixels` (an index listing a tile many times).
// Each frame keeps only its figure's rectangle, as `keeping` tells (see TKeptRows).
std::vector<TImportFrame> CutSheet(const TRgbaPicture& sheet, const TSheetIndex& index,
                                   const std::string& sheetName,
                                   std::int64_t maxPixels = kMaxImportPixels,
                                   const TKeeping& keeping = {});

} // namespace pelmora
