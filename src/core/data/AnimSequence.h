#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace pelmora {

// One body's entry of AnimationSequence.uop ("build/animationsequence/%08u.bin"), decompressed,
// little-endian:
//
//   0   uint32     body
//   4   uint8[48]  not read
//   52  int32      Count
//   56  Count records of 72 bytes (none when Count is 48 or 68, which mark other entries):
//         0   int32      old action
//         4   uint32     frame count; 0: the old action is drawn from the new one
//         8   int32      new action
//         12  uint8[60]  not read
//
// The replacements: old action -> new action, for records with a frame count of 0. Records
// past the data's end, a negative Count and an entry shorter than 56 bytes give none; when an
// action is listed twice its last record counts (one with frames leaves the action its own).
// Never fails.
std::map<std::int32_t, std::int32_t> ReadAnimSequence(const std::uint8_t* data, std::size_t size);

// The entry's name for a body.
inline constexpr char kAnimSequenceName[] = "build/animationsequence/%08u.bin";

} // namespace pelmora
