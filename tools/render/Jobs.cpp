/*
 * Turns parsed options and a prepared session into one export description and runs it. JobOf
 * decides what is drawn and under which names; RunRenderJob executes that, feeds the progress line
 * and adds notes on the result.
 */
#include "Jobs.h"

#include "Batch.h"
#include "codec/Bmp.h"
#include "codec/Format.h"
#include "compose/Export.h"

namespace pelmora::render {

TExportJob JobOf(const TRenderGame& game, const TRenderOptions& options) {
    TExportJob job;
    const std::vector<int> directions = BatchDirections(options);
    for (int action : BatchActions(game.Catalogue, options))
        for (int direction : directions)
            job.Views.push_back({action, direction});
    // Set by the flags, not by the number of views, so --all-actions tags names even when the
    // catalogue has a single action.
    job.TagViews = options.AllActions || options.AllDirections;
    job.Format = FormatOfFile(options.Output);
    // Scale, background, pace and frame come from the session's model, so FillModel must have run;
    // size and crop come straight from the options.
    const TViewState& view = game.Model().View;
    job.Look = {view.Scale, options.Width, options.Height, view.Background};
    job.Timing = {game.Model().PaceMs, options.Loops};
    job.Transparent = options.Transparent;
    job.Trim = options.Trim;
    job.Margin = options.Margin;
    job.Target = options.Output;
    job.Keep = game.Data->HeldFiles();
    switch (options.Job) {
    case TJob::Single:
        job.Draws = TExportDraws::OneFrame;
        job.Frame = view.Frame;
        break;
    case TJob::Sheet:
        job.Draws = TExportDraws::Sheet;
        job.JsonTarget = options.JsonOutput;
        break;
    case TJob::Export:
        // Replaces the format derived from the output name: a series is BMP whatever ending was
        // given.
        job.Format = &BmpFormat();
        job.Naming = &SeriesNaming();
        job.SeriesFrames = ExportFrameCount(*game.Data->AnimEntries, game.Catalogue,
                                            game.Data->AnimationFiles.get());
        break;
    default:
        break;
    }
    return job;
}

std::string ReductionNote(const std::string& file, int error) {
    return "pelmora-render: " + file +
           ": frames of more than 255 colours were reduced to 255 (no colour moved by more than " +
           std::to_string(error) + " in red, green or blue)";
}

TExportResult RunRenderJob(const TRenderGame& game, const TRenderOptions& options,
                           TProgress& progress, std::ostream& err) {
    const TExportJob job = JobOf(game, options);
    // Only an export series sets this count in JobOf; other jobs keep the default, which must not
    // be 0 or they would stop here.
    if (job.SeriesFrames == 0) {
        if (!options.Quiet)
            err << "pelmora-render: the first group's first animation has no frames, so the "
                   "export writes no file\n";
        return {};
    }
    TExportResult result = RunExport(game.Source(), game.Catalogue, job,
                                     [&](const char* what, std::int64_t done, std::int64_t total) {
                                         progress.Step(what, done, total);
                                         return true;
                                     });
    if (!options.Quiet)
        for (const TExportedFile& file : result.Files)
            if (file.ReductionError > 0) {
                // Ends the progress line before the note is written; this runs once per reduced
                // file, after the whole export.
                progress.Finish();
                err << ReductionNote(file.Name, file.ReductionError) << '\n';
            }
    return result;
}

} // namespace pelmora::render
