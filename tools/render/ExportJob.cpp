#include "ExportJob.h"

#include "Batch.h"
#include "compose/Export.h"
#include "core/data/CachedEntries.h"

namespace pelmora::render {

std::string SeriesName(const std::string& first, int action, int direction) {
    const std::size_t slash = first.rfind('/');
    const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string tag = "_a" + std::to_string(action) + "_d" + std::to_string(direction);
    // The frame names drop the last four characters, which must then be the name's own and
    // not the tag's. A shorter file name is dropped whole by the viewer's rule as well.
    if (first.size() - fileStart < 4) return first.substr(0, fileStart) + tag + ".bmp";
    const std::size_t split = first.size() - 4;
    return first.substr(0, split) + tag + first.substr(split);
}

std::int64_t RunExport(const TRenderGame& game, const TRenderOptions& options,
                       TProgress& progress) {
    const std::int32_t count =
        ExportFrameCount(*game.Data->AnimEntries, game.Catalogue, game.Data->AnimationFiles.get());
    if (count <= 0) return 0;
    const std::vector<int> actions = BatchActions(game.Catalogue, options);
    const std::vector<int> directions = BatchDirections(options);
    const bool batch = options.AllActions || options.AllDirections;
    const std::int64_t total =
        count * static_cast<std::int64_t>(actions.size() * directions.size());

    // One picture, canvas and entry buffer serve every frame: RenderView's steps, without its
    // fresh buffers per frame. A series draws the same few entries frame after frame, so each
    // is read from anim.mul once.
    TBitmap24 picture(options.Width, options.Height), canvas;
    TMemoryStream entry;
    const TViewSource whole = game.Source();
    const TCachedEntries cached(whole.Anims);
    const TViewSource source{cached, whole.Catalogue, whole.Selection, whole.Hues, whole.Files};
    const TFileSet& keep = game.Data->HeldFiles();
    std::int64_t done = 0;
    for (int action : actions)
        for (int direction : directions) {
            const std::string chosen =
                batch ? SeriesName(options.Output, action, direction) : options.Output;
            ExportSeries(
                chosen, count,
                [&](std::int32_t n) -> const TBitmap24& {
                    progress.Step("Exporting frame", ++done, total);
                    const TViewState view = ViewOf(options, action, direction, n);
                    ComposeCanvas(canvas, entry, source, view);
                    EnlargeCentred(canvas, ScaleFactor(view.Scale), view.Background, picture);
                    return picture;
                },
                24, keep);
        }
    return total;
}

} // namespace pelmora::render
