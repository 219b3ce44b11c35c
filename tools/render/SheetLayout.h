#pragma once

#include "Game.h"
#include "Options.h"
#include "compose/Sheet.h"

namespace pelmora::render {

// The sheet of the batch's actions (top to bottom) and directions (in order within each
// action) at --size and --scale. Fails with "The sheet would be W x H pixels, ..." beyond
// kMaxSheetPixels.
TSheetLayout PlanSheet(const TRenderGame& game, const TRenderOptions& options);

} // namespace pelmora::render
