#pragma once

#include "Game.h"
#include "Options.h"

namespace pelmora::render {

// The view of the options' action, direction and frame at --size: RenderView's picture, as
// the window shows it, and what its layers drew into `coverage` when one is given.
TBitmap24 RenderSingle(const TRenderGame& game, const TRenderOptions& options,
                       TCoverage* coverage = nullptr);

// -o: the picture as a 24-bit BMP in the export's layout, or as PNG, by the name's ending; a
// PNG under --transparent has alpha 0 exactly where no layer drew.
void RunSingle(const TRenderGame& game, const TRenderOptions& options);

} // namespace pelmora::render
