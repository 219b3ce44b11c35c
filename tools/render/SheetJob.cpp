#include "SheetJob.h"

#include "Batch.h"
#include "Png.h"
#include "SheetJson.h"
#include "core/base/Files.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace pelmora::render {

namespace {
std::int64_t TileCount(const TSheetLayout& layout) {
    std::int64_t tiles = 0;
    for (const TSheetRow& row : layout.Rows)
        tiles += row.Frames;
    return tiles;
}

// The sheet's name as the JSON file beside it should refer to it.
std::string ImageNameFrom(const std::string& json, const std::string& image) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path from = fs::absolute(fs::path(json), error).parent_path();
    const fs::path to = fs::absolute(fs::path(image), error);
    const fs::path relative = to.lexically_normal().lexically_relative(from.lexically_normal());
    return error || relative.empty() ? image : relative.generic_string();
}
} // namespace

void RenderSheet(const TRenderGame& game, const TRenderOptions& options, const TSheetLayout& layout,
                 TProgress& progress, const TSheetBand& band) {
    const std::int64_t total = TileCount(layout);
    std::int64_t done = 0;

    // One band, canvas, entry buffer and tile serve the whole sheet; a background tile fills
    // the ends of short rows.
    TBitmap24 strip(static_cast<int>(layout.Width()), layout.TileHeight);
    TBitmap24 canvas, tile(layout.TileWidth, layout.TileHeight);
    TBitmap24 blank(layout.TileWidth, layout.TileHeight);
    blank.Fill(options.Background);
    TMemoryStream entry;
    const TViewSource source = game.Source();
    const std::size_t tileBytes = static_cast<std::size_t>(layout.TileWidth) * 3;
    for (const TSheetRow& row : layout.Rows) {
        for (std::int32_t n = 0; n < layout.Columns; ++n) {
            const TBitmap24* drawn = &blank;
            if (n < row.Frames) {
                progress.Step("Drawing tile", ++done, total);
                const TViewState view = ViewOf(options, row.Action, row.Direction, n);
                ComposeCanvas(canvas, entry, source, view);
                EnlargeCentred(canvas, layout.Scale, view.Background, tile);
                drawn = &tile;
            }
            const std::size_t left = static_cast<std::size_t>(n) * tileBytes;
            for (int y = 0; y < layout.TileHeight; ++y)
                std::memcpy(strip.Row(y) + left, drawn->Row(y), tileBytes);
        }
        band(strip);
    }
}

std::int64_t RunSheet(const TRenderGame& game, const TRenderOptions& options, TProgress& progress) {
    const TSheetLayout layout = PlanSheet(game, options);
    const TFileSet keep = game.Data->HeldFiles();
    // Half a sheet is no sheet: the picture takes its name only once its last row is written,
    // and a failure before that leaves whatever file had the name as it was.
    TKeyedPng png(
        options.Output, static_cast<int>(layout.Width()), static_cast<int>(layout.Height()),
        options.Transparent ? std::optional<TColor>(options.Background) : std::nullopt, keep);
    RenderSheet(game, options, layout, progress, [&](const TBitmap24& band) {
        for (int y = 0; y < band.Height(); ++y)
            png.WriteRow(band.Row(y));
    });
    png.Finish();
    if (!options.JsonOutput.empty()) {
        const std::string json = SheetJson(layout, game.Catalogue, options,
                                           ImageNameFrom(options.JsonOutput, options.Output));
        WriteWholeFile(options.JsonOutput, {json.begin(), json.end()}, options.JsonOutput, keep);
    }
    return TileCount(layout);
}

} // namespace pelmora::render
