#pragma once

#include <cstddef>
#include <cstdint>

namespace pelmora::entry {

// The layout of one animation entry and of the index that finds it, shared by the readers, the
// writers, the demo and the sheet planner.
//
// Index record (kIndexRecordSize bytes): int32 Start, int32 Length, int32 Info.
// Entry: uint16[256] palette, int32 FrameCount, uint32[FrameCount] offsets (from kPaletteSize),
// then each frame's kFrameHeaderSize-byte header and its runs.

inline constexpr std::size_t kIndexRecordSize = 12;
inline constexpr std::size_t kPaletteSize = 512;
inline constexpr std::size_t kFrameCountAt = kPaletteSize;
inline constexpr std::size_t kFrameOffsetsAt = kFrameCountAt + 4;
inline constexpr std::size_t kFrameOffsetSize = 4;
inline constexpr std::size_t kFrameHeaderSize = 8;
inline constexpr std::size_t kRunHeaderSize = 4;
inline constexpr std::uint16_t kEndMarker = 0x7FFF;
// The game stops drawing a frame after this many runs (a damaged frame without its end marker
// stops there too): an encoder must fit every frame within it.
inline constexpr int kMaxRuns = 500;

// Each action of a block holds one entry per facing; the other three directions are mirrored.
inline constexpr int kFacings = 5;

// The horse the mounted actions ride: its block of 13 actions.
inline constexpr std::int32_t kMountBlock = 23690;

// The first entry of a body's block in the game's numbering: low bodies (monsters) have 22
// actions, the next 200 (animals) 13, people and their equipment 35.
constexpr std::int64_t BodyBlock(std::int32_t body) {
    if (body < 200) return std::int64_t{body} * 110;
    if (body < 400) return 22000 + (std::int64_t{body} - 200) * 65;
    return 35000 + (std::int64_t{body} - 400) * 175;
}

// How many frames an entry of `size` bytes has room for in its frame table.
constexpr std::int64_t FrameTableRoom(std::int64_t size) {
    return size <= static_cast<std::int64_t>(kFrameOffsetsAt)
               ? 0
               : (size - static_cast<std::int64_t>(kFrameOffsetsAt)) /
                     static_cast<std::int64_t>(kFrameOffsetSize);
}

} // namespace pelmora::entry
