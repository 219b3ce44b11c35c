#include "SheetJob.h"

#include "SheetJson.h"
#include "codec/Png.h"
#include "core/base/Files.h"

#include <unistd.h>

namespace pelmora::render {

namespace {
std::int64_t TileCount(const TSheetLayout& layout) {
    std::int64_t tiles = 0;
    for (const TSheetRow& row : layout.Rows)
        tiles += row.Frames;
    return tiles;
}
} // namespace

void RenderSheet(const TRenderGame& game, const TRenderOptions& options, const TSheetLayout& layout,
                 TProgress& progress, const TSheetBand& band) {
    const std::int64_t total = TileCount(layout);
    std::int64_t done = 0;
    pelmora::RenderSheet(
        game.Source(), layout, options.Background, options.Transparent,
        [&] { progress.Step("Drawing tile", ++done, total); }, band);
}

std::int64_t RunSheet(const TRenderGame& game, const TRenderOptions& options, TProgress& progress) {
    // Both outputs are checked before anything is drawn, so a sheet never replaces one of the
    // game's files nor is drawn in vain.
    const TFileSet& keep = game.Data->HeldFiles();
    CheckTarget(options.Output, keep);
    if (!options.JsonOutput.empty()) CheckTarget(options.JsonOutput, keep);
    const TSheetLayout layout = PlanSheet(game, options);
    // Half a sheet is no sheet: the picture takes its name only once its last row is written,
    // and a failure before that leaves whatever file had the name as it was.
    TPngWriter png(options.Output, static_cast<int>(layout.Width()),
                   static_cast<int>(layout.Height()), options.Transparent, keep);
    RenderSheet(game, options, layout, progress,
                [&](const TBitmap24& band, const TCoverage* coverage) {
                    for (int y = 0; y < band.Height(); ++y)
                        png.WriteRow(band.Row(y), coverage ? coverage->Row(y) : nullptr);
                });
    png.Finish();
    if (!options.JsonOutput.empty()) {
        const std::string json = SheetJson(layout, game.Catalogue, options,
                                           SheetImageName(options.JsonOutput, options.Output));
        WriteWholeFile(options.JsonOutput, {json.begin(), json.end()}, options.JsonOutput, keep);
    }
    return TileCount(layout);
}

} // namespace pelmora::render
