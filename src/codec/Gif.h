#pragma once

#include "codec/Format.h"

namespace pelmora {

// "gif": all frames in one file (GIF89a), each a whole picture that replaces the one before
// (disposal: back to the background), its delay in 1/100 s (the frame's milliseconds rounded to the
// nearest), a loop count in the NETSCAPE2.0 application extension (0: for ever). Transparency is
// all or nothing: coverage 0 is the transparent index, anything else opaque. GIF's tables hold 256
// colours, one of which is kept for transparency: one global table when all frames together use at
// most 255 colours, else a table per frame; a frame of more colours fails with "Frame n has more
// than 255 colours, more than a GIF frame holds" (colours are reduced before they come here, not
// here).
const TImageFormat& GifFormat();

} // namespace pelmora
