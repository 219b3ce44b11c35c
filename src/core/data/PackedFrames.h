#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// One action of one body in an AnimationFrame container, decompressed, little-endian:
//
//   0   uint8[32]  header, not read
//   32  int32      FrameCount: the records of all five facings together
//   36  uint32     FrameTable: where the records start, from the entry's start
//
// FrameCount records of 16 bytes at FrameTable:
//
//   0   uint16  group, not read
//   2   uint16  frame id, from 1
//   4   uint8[8] not read
//   12  uint32  where the frame starts, counted from this record's start
//
// A frame: its own uint16[256] palette, then an 8-byte frame header and runs exactly as in an
// anim.mul entry (see AnimFrame.h), ended by the end marker.
//
// Each facing has FrameCount / 5 (rounded, at least 1) frames; frame id i belongs to facing
// (i - 1) div that, as its frame (i - 1) mod that. An id no record has is an empty frame.

// The frames of facing `facing` (0 to 4) of the action in data[0 .. size) as one anim.mul entry,
// so drawing needs nothing new. An anim.mul entry has one palette and a frame here has its own:
// when every frame of the facing carries the same palette it is the entry's; otherwise the
// entry's palette holds the colours the frames' pixels use (the first 256 distinct ones; a
// further colour takes the nearest of them) and the pixel bytes are renumbered to it, which
// draws the same picture under any tint or hue (both act on a colour, not on its place).
//
// Returns false, `entry` unspecified, when the action has no frames, its header or frame table
// does not fit the data, or the facing's frames together would be longer than the data (a
// damaged table naming one frame many times). A frame whose palette or header does not fit is
// empty; a frame's runs stop where the data ends. Never reads outside the data.
bool PackedFacingEntry(const std::uint8_t* data, std::size_t size, int facing,
                       std::vector<std::uint8_t>& entry);

// The frames each facing of an action of FrameCount records has.
std::int32_t PackedFramesPerFacing(std::int32_t frameCount);

} // namespace pelmora
