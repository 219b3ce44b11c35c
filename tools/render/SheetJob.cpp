#include "SheetJob.h"

#include "Batch.h"
#include "Png.h"
#include "SheetJson.h"
#include "core/base/Files.h"

#include <cstring>
#include <filesystem>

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

TBitmap24 RenderSheet(const TRenderGame& game, const TRenderOptions& options,
                      const TSheetLayout& layout, TProgress& progress) {
    TBitmap24 sheet(static_cast<int>(layout.Width()), static_cast<int>(layout.Height()));
    sheet.Fill(options.Background);
    const std::int64_t total = TileCount(layout);
    std::int64_t done = 0;

    // One canvas, entry buffer and tile serve the whole sheet.
    TBitmap24 canvas, tile(layout.TileWidth, layout.TileHeight);
    TMemoryStream entry;
    const TViewSource source = game.Source();
    const std::size_t tileBytes = static_cast<std::size_t>(layout.TileWidth) * 3;
    for (std::size_t r = 0; r < layout.Rows.size(); ++r) {
        const TSheetRow& row = layout.Rows[r];
        const int top = static_cast<int>(r) * layout.TileHeight;
        for (std::int32_t n = 0; n < row.Frames; ++n) {
            progress.Step("Drawing tile", ++done, total);
            const TViewState view = ViewOf(options, row.Action, row.Direction, n);
            ComposeCanvas(canvas, entry, source, view);
            EnlargeCentred(canvas, layout.Scale, view.Background, tile);
            const std::size_t left = static_cast<std::size_t>(n) * tileBytes;
            for (int y = 0; y < layout.TileHeight; ++y)
                std::memcpy(sheet.Row(top + y) + left, tile.Row(y), tileBytes);
        }
    }
    return sheet;
}

std::int64_t RunSheet(const TRenderGame& game, const TRenderOptions& options, TProgress& progress) {
    const TSheetLayout layout = PlanSheet(game, options);
    const TBitmap24 sheet = RenderSheet(game, options, layout, progress);
    WritePng(options.Output, sheet,
             options.Transparent ? std::optional<TColor>(options.Background) : std::nullopt);
    if (!options.JsonOutput.empty()) {
        const std::string json = SheetJson(layout, game.Catalogue, options,
                                           ImageNameFrom(options.JsonOutput, options.Output));
        WriteWholeFile(options.JsonOutput, {json.begin(), json.end()}, options.JsonOutput);
    }
    return TileCount(layout);
}

} // namespace pelmora::render
