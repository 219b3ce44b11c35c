#pragma once

#include "Game.h"
#include "Options.h"

namespace pelmora::render {

// The view of the options' action, direction and frame at --size: RenderView's picture, as
// the window shows it.
TBitmap24 RenderSingle(const TRenderGame& game, const TRenderOptions& options);

// -o: the picture as a 24-bit BMP in the export's layout, or as PNG, by the name's ending.
void RunSingle(const TRenderGame& game, const TRenderOptions& options);

} // namespace pelmora::render
