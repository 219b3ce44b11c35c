#pragma once

#include "codec/Format.h"

namespace pelmora {

// "webp": all frames in one animated WebP, lossless, with alpha from the coverage (kept as
// given, 0 to 255), each frame shown for its delay in milliseconds and the
// loop count in the ANIM chunk (0: for ever).
const TImageFormat& WebPFormat();

} // namespace pelmora
