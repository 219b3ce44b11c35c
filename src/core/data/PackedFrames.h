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
// Frames per facing: the records are read in file order, and each id missing between two
// consecutive records' ids (counting from 1: ids before the first record's are missing too) is
// an empty placeholder; n = round((records + placeholders) / 5), at least 1 and at most 65535
// (no id lies beyond). Frame id i belongs to facing (i - 1) div n as its frame (i - 1) mod n;
// the first record of an id counts. A palette colour of 0x0000 is transparent here (only here:
// in anim.mul every index draws).

// The frames of facing `facing` (0 to 4) of the action in data[0 .. size) as one anim.mul entry,
// so drawing needs nothing new. An anim.mul entry has one palette and a frame here has its own:
// the entry carries the palette of frame `frameCounter` mod n (the frame a view with that
// counter draws; an empty one lends the facing's first frame's), every frame keeps its pixel
// bytes, so that frame draws exactly whatever the
// colours of the others, under any tint or hue. Pixels of colour 0x0000 in their frame's own
// palette are left out of the runs (a run is split around them, a run of nothing but them
// stays as a run of length 0 so the rows keep their count).
//
// Returns false, `entry` unspecified, when the action has no frames, its header or frame table
// does not fit the data, or the facing's frames together would be far longer than the data (a
// damaged table naming one frame many times). A frame whose palette or header does not fit is
// empty; a frame's runs stop where the data ends. Never reads outside the data.
bool PackedFacingEntry(const std::uint8_t* data, std::size_t size, int facing,
                       std::vector<std::uint8_t>& entry, std::uint32_t frameCounter = 0);

// The frames each facing of an action has, from its records and placeholders together.
std::int32_t PackedFramesPerFacing(std::int64_t framesAndPlaceholders);

} // namespace pelmora
