#pragma once

#include "core/base/Bitmap24.h"
#include "core/base/Coverage.h"
#include "core/base/MemoryStream.h"
#include "core/data/ColorTable.h"

#include <cstdint>
#include <optional>

namespace pelmora {

// Animation entry: one anim.idx entry as it lies in anim.mul, little-endian.
//
//   0     uint16[256]  Palette       5-5-5 colours: red bits 10-14, green 5-9, blue 0-4
//   512   int32        FrameCount
//   516   uint32[]     FrameOffsets  frame f's header lies at 512 + FrameOffsets[f]
//
// Frame header at P = 512 + FrameOffsets[f], then the runs from P + 8:
//
//   P+0  uint16  CenterX       P+4  uint16  FrameWidth (unused)
//   P+2  uint16  CenterY       P+6  uint16  FrameHeight
//
//   run: uint16  RunLength (bits 0-11) | RowTag (bits 12-15)
//        uint16  XField (bits 6-15)
//        uint8[RunLength]  palette indexes, left to right, all opaque
//
// The runs end at a header whose first or second word is 0x7FFF.

// Expands each 5-bit field v to v * 255 div 31; bit 15 plays no part.
void Color15ToRGB(std::uint16_t color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// Draws frame `frame` of the entry in `buffer` into `bitmap`, its anchor at the low 16 bits
// of (X, Y), flipped about column X when `mirror`, its greys tinted by a non-zero `tint`.
// Only the frame's own pixels are written; the rest of the bitmap keeps what it holds.
// A damaged entry never makes it read outside the buffer: a frame the buffer cannot hold
// draws nothing, and runs cut short by the buffer's end draw what is there. Returns the
// alerts the tint asked for (see BuildColorTable); a frame not drawn asks for none.
int DrawAnimFrame(TMemoryStream& buffer, TBitmap24& bitmap, int X, int Y, bool mirror, TColor tint,
                  std::int32_t frame);

// DrawAnimFrame's drawing step: the runs of frame `frame` through a colour table built
// beforehand, with the same clipping and the same guarantees.
void DrawFrame(TMemoryStream& buffer, TBitmap24& bitmap, int X, int Y, bool mirror,
               const TColorTable& table, std::int32_t frame);

// DrawFrame that also marks every pixel it draws as drawn in `coverage`, which must be null
// (then it is DrawFrame above, at its cost) or of the bitmap's width and height. Pixels not
// drawn keep what the coverage holds.
void DrawFrame(TMemoryStream& buffer, TBitmap24& bitmap, TCoverage* coverage, int X, int Y,
               bool mirror, const TColorTable& table, std::int32_t frame);

// Where frame `frame`'s 8-byte header starts in the buffer; nothing when the frame table has no
// such slot or the header does not fit.
std::optional<std::uint64_t> FrameHeaderAt(const TMemoryStream& buffer, std::int32_t frame);

// The entry's FrameCount (32-bit signed after the 512-byte palette); false when the buffer
// holds fewer than 516 bytes.
bool ReadFrameCount(const TMemoryStream& buffer, std::int32_t& count);

} // namespace pelmora
