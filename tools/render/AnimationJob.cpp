/*
 * Composes and writes one animated picture for each pair of action and direction, one after the
 * other. The frame counts of all pairs are added up first, because the progress line needs its
 * total before the first frame is drawn. Each pair then passes through composing, an optional crop
 * and the file writer.
 */
#include "AnimationJob.h"

#include "Batch.h"
#include "codec/Format.h"
#include "compose/Animation.h"

namespace pelmora::render {

std::int64_t RunAnimation(const TRenderGame& game, const TRenderOptions& options,
                          TProgress& progress, std::ostream& err) {
    // Output must name a known image format by now, as the result is dereferenced at once.
    const TImageFormat& format = *FormatOfFile(options.Output);
    const TViewSource source = game.Source();
    const std::vector<int> actions = BatchActions(game.Catalogue, options);
    const std::vector<int> directions = BatchDirections(options);
    const bool batch = options.AllActions || options.AllDirections;
    std::int64_t total = 0;
    for (int action : actions)
        for (int direction : directions)
            total += ActionFrameCount(source, action, direction);

    const TAnimationLook look{options.ScaleIndex, options.Width, options.Height,
                              options.Background};
    const TAnimationTiming timing{options.DelayMs, options.Loops};
    // Runs on from file to file: with two pairs of 10 frames, the second starts at 11 of 20.
    std::int64_t done = 0;
    for (int action : actions)
        for (int direction : directions) {
            const std::string name =
                batch ? TaggedName(options.Output, action, direction) : options.Output;
            TAnimationFrames frames = ComposeAnimation(source, action, direction, look, [&] {
                progress.Step("Drawing frame", ++done, total);
            });
            if (options.Trim)
                CropFrames(frames,
                           TrimBounds(FigureBounds(frames), 0, options.Width, options.Height));
            const int error = WriteAnimationFile(format, name, frames, timing, options.Transparent,
                                                 game.Data->HeldFiles());
            // The progress line is finished before the note, since both may go to `err`.
            if (error > 0 && !options.Quiet) {
                progress.Finish();
                err << "pelmora-render: " << name
                    << ": frames of more than 255 colours were reduced to 255 (no colour moved "
                       "by more than "
                    << error << " in red, green or blue)\n";
            }
        }
    return total;
}

} // namespace pelmora::render
