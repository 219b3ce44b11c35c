/*
 * Draws one view into memory, then writes it as PNG or BMP by the output name. The picture is
 * complete before the file is touched, so a failed drawing leaves an existing file alone.
 */
#include "SingleJob.h"

#include "Batch.h"
#include "codec/Bmp.h"
#include "codec/Png.h"
#include "core/base/Files.h"

#include <cctype>

namespace pelmora::render {

namespace {
bool IsPngName(const std::string& name) {
    // Without this check the subtraction below would wrap round for a short name and substr would
    // throw.
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // The cast keeps tolower defined for bytes above 127 where char is signed.
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}
} // namespace

TBitmap24 RenderSingle(const TRenderGame& game, const TRenderOptions& options,
                       TCoverage* coverage) {
    TBitmap24 picture(options.Width, options.Height);
    RenderView(picture, coverage, game.Source(),
               ViewOf(options, options.Action, options.Direction, options.Frame));
    return picture;
}

void RunSingle(const TRenderGame& game, const TRenderOptions& options) {
    TCoverage coverage;
    const TBitmap24 picture =
        RenderSingle(game, options, options.Transparent ? &coverage : nullptr);
    // Never over one of the game's files, whatever name the output is given.
    const TFileSet& keep = game.Data->HeldFiles();
    // Only the PNG branch passes the coverage on.
    if (IsPngName(options.Output))
        WritePng(options.Output, picture,
                 options.Transparent ? std::span<const std::uint8_t>(coverage.Bytes())
                                     : std::span<const std::uint8_t>(),
                 keep);
    else
        WriteBmp(options.Output, picture, 24, keep);
}

} // namespace pelmora::render
