/*
 * Draws many animation frames as one sheet, a row of tiles for each action and direction.
 * PlanSheet settles the sizes and frame counts, CropSheet may then narrow the tiles, and
 * RenderSheet follows the finished layout, handing the sheet on one row at a time. The view keeps
 * its full size after a crop, since frames are drawn whole and cut only while being copied into
 * the row. SheetImageName stands apart and works on paths alone.
 */
#include "compose/Sheet.h"

#include "core/base/Error.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace pelmora {

TSheetLayout PlanSheet(const TViewSource& source, std::span<const TActionView> views, int width,
                       int height, int scaleIndex) {
    TSheetLayout layout;
    layout.TileWidth = layout.ViewWidth = width;
    layout.TileHeight = layout.ViewHeight = height;
    layout.ScaleIndex = scaleIndex;
    layout.Scale = ScaleFactor(scaleIndex);
    // Where EnlargeCentred puts canvas pixel (kAnchorX, kAnchorY).
    const int enlarged = kCanvasSize * layout.Scale;
    layout.AnchorX = CentredStart(width, enlarged) + kAnchorX * layout.Scale;
    layout.AnchorY = CentredStart(height, enlarged) + kAnchorY * layout.Scale;
    for (const TActionView& view : views) {
        const std::int32_t frames = ActionFrameCount(source, view.Action, view.Direction);
        layout.Rows.push_back({view.Action, view.Direction, frames});
        layout.Columns = std::max(layout.Columns, frames);
    }
    // Each side is checked alone first so that the product cannot overflow.
    if (layout.Width() > kMaxSheetPixels || layout.Height() > kMaxSheetPixels ||
        layout.Width() * layout.Height() > kMaxSheetPixels)
        throw Error("The sheet would be " + std::to_string(layout.Width()) + " x " +
                    std::to_string(layout.Height()) + " pixels, more than " +
                    std::to_string(kMaxSheetPixels) +
                    "; choose fewer actions or directions, or a smaller --size");
    return layout;
}

void CropSheet(TSheetLayout& layout, const TBounds& crop) {
    // The crop is measured from the whole view, not from an earlier crop, so the anchor moves by
    // the difference, and must do so before CropLeft changes. An anchor at 100 goes to 70 with a
    // crop at 30, then to 50 with one at 50.
    layout.AnchorX -= crop.Left - layout.CropLeft;
    layout.AnchorY -= crop.Top - layout.CropTop;
    layout.CropLeft = crop.Left;
    layout.CropTop = crop.Top;
    layout.TileWidth = crop.Width();
    layout.TileHeight = crop.Height();
}

void RenderSheet(const TViewSource& source, const TSheetLayout& layout, TColor background,
                 bool coverage, const std::function<void()>& beforeTile, const TSheetBand& band) {
    // One band, canvas, entry buffer and view serve the whole sheet; tiles past a row's end
    // are background, undrawn.
    TBitmap24 strip(static_cast<int>(layout.Width()), layout.TileHeight);
    TCoverage stripCoverage(coverage ? static_cast<int>(layout.Width()) : 0,
                            coverage ? layout.TileHeight : 0);
    TBitmap24 canvas, view(layout.ViewWidth, layout.ViewHeight);
    TCoverage canvasCoverage,
        viewCoverage(coverage ? layout.ViewWidth : 0, coverage ? layout.ViewHeight : 0);
    // As large as the view, so the crop offsets below fit it as they fit a drawn tile.
    TBitmap24 blank(layout.ViewWidth, layout.ViewHeight);
    blank.Fill(background);
    const TCoverage none(coverage ? layout.ViewWidth : 0, coverage ? layout.ViewHeight : 0);
    TMemoryStream entry;
    const std::size_t tileBytes = static_cast<std::size_t>(layout.TileWidth) * 3;
    for (const TSheetRow& row : layout.Rows) {
        for (std::int32_t n = 0; n < layout.Columns; ++n) {
            const TBitmap24* drawn = &blank;
            const TCoverage* drawnCoverage = &none;
            if (n < row.Frames) {
                // Only tiles with a frame get here, so a caller counting the calls reaches the sum
                // of the rows' frames.
                if (beforeTile) beforeTile();
                TViewState state;
                state.Action = row.Action;
                state.Direction = row.Direction;
                // The state takes the index of the scale, EnlargeCentred below the factor.
                state.Scale = layout.ScaleIndex;
                state.Background = background;
                state.Frame = n;
                ComposeCanvas(canvas, coverage ? &canvasCoverage : nullptr, entry, source, state);
                EnlargeCentred(canvas, layout.Scale, background, view);
                if (coverage) EnlargeCentred(canvasCoverage, layout.Scale, viewCoverage);
                drawn = &view;
                drawnCoverage = &viewCoverage;
            }
            const std::size_t left = static_cast<std::size_t>(n) * layout.TileWidth;
            // Blank tiles are copied too, since the strip still holds the row before. The picture
            // takes three bytes a pixel and the coverage one: with tiles 40 wide, tile 2 starts at
            // byte 240 of the one and 80 of the other.
            for (int y = 0; y < layout.TileHeight; ++y) {
                std::memcpy(strip.Row(y) + 3 * left,
                            drawn->Row(layout.CropTop + y) + 3 * layout.CropLeft, tileBytes);
                if (coverage)
                    std::memcpy(stripCoverage.Row(y) + left,
                                drawnCoverage->Row(layout.CropTop + y) + layout.CropLeft,
                                static_cast<std::size_t>(layout.TileWidth));
            }
        }
        band(strip, coverage ? &stripCoverage : nullptr);
    }
}

std::string SheetImageName(const std::string& json, const std::string& image) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path from = fs::absolute(fs::path(json), error).parent_path();
    const fs::path to = fs::absolute(fs::path(image), error);
    // The paths are compared as text, so neither file need exist and links are not followed. From
    // out/a/s.json, out/img/s.png becomes ../img/s.png.
    const fs::path relative = to.lexically_normal().lexically_relative(from.lexically_normal());
    return error || relative.empty() ? image : relative.generic_string();
}

} // namespace pelmora
