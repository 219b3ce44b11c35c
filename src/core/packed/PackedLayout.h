#pragma once

#include <cstddef>
#include <cstdint>

namespace pelmora::packed {

// The byte layout of the game's packed containers ("MYP" files), shared by the reader and the
// fixture writer. All values little-endian.
//
// Header, at offset 0:
//   0  char[4]  "MYP\0"
//   4  uint32   version (5; 4 in older files)
//   8  uint32   signature 0xFD23EC43
//  12  int64    offset of the first block (0: no blocks)
//  20  uint32   block capacity (slots a block is made with)
//  24  int32    file count (entries in use)
//  28  zero padding up to the first block
//
// Block: a chain through the file.
//   0  int32    entry count
//   4  int64    offset of the next block (0: this is the last)
//  12  entry[entry count], kEntrySize bytes each:
//        0  int64   data offset (0: an empty slot)
//        8  int32   header length: the entry's data starts at data offset + header length
//       12  int32   compressed size (bytes stored after the header)
//       16  int32   decompressed size
//       20  uint64  name hash (PackedNameHash of the entry's name)
//       28  uint32  Adler-32 of the data
//       32  int16   compression (kStored, kZlib, kZlibBwt)

inline constexpr std::uint8_t kMagic[4] = {'M', 'Y', 'P', 0};
inline constexpr std::uint32_t kSignature = 0xFD23EC43u;
inline constexpr std::size_t kHeaderSize = 28;
inline constexpr std::size_t kBlockHeaderSize = 12;
inline constexpr std::size_t kEntrySize = 34;

inline constexpr std::int16_t kStored = 0;
inline constexpr std::int16_t kZlib = 1;
// zlib followed by a Burrows-Wheeler stage (decoded by Bwt.h); only some animation containers
// use it.
inline constexpr std::int16_t kZlibBwt = 3;

} // namespace pelmora::packed
