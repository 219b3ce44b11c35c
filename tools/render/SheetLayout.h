#pragma once

#include "Game.h"
#include "Options.h"

#include <cstdint>
#include <vector>

namespace pelmora::render {

// One row of tiles: frames 0 .. Frames-1 of an action in a direction.
struct TSheetRow {
    int Action = 0;
    int Direction = 0;
    std::int32_t Frames = 1;
};

// Rows of one direction each, grouped by action (actions top to bottom, directions in order
// within each action); every tile TileWidth x TileHeight, the sheet as wide as its longest row.
struct TSheetLayout {
    int TileWidth = 0;
    int TileHeight = 0;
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

// Fails with "The sheet would be W x H pixels, ..." beyond kMaxSheetPixels.
TSheetLayout PlanSheet(const TRenderGame& game, const TRenderOptions& options);

} // namespace pelmora::render
