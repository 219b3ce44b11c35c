#pragma once

#include "Game.h"
#include "Options.h"
#include "Progress.h"

#include <ostream>
#include <string>

namespace pelmora::render {

// -o OUT.gif or OUT.webp: the animated picture of each action and direction of the batch
// (one file each, named OUT with _aA_dD before its extension when --all-actions or
// --all-directions is given): frames 0 to n - 1, n the largest frame count among the layers
// drawn, at --size (or one crop holding the figure over all frames with --trim), each shown
// --delay milliseconds, with --loop as the loop count and, with --transparent, alpha 0 where no
// layer drew. A GIF frame of more than 255 colours has them reduced, which is noted on `err`
// unless --quiet. Every file is written whole or not at all. Returns the frames drawn.
std::int64_t RunAnimation(const TRenderGame& game, const TRenderOptions& options,
                          TProgress& progress, std::ostream& err);

} // namespace pelmora::render
