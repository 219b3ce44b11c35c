#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// The stage some packed containers put after zlib (compression 3). Its input, as zlib gives it:
//
//   0  uint32     not needed to decode (writers put the result's length there)
//   4  uint8[k]   codes: every byte but the last is a place in a move-to-front list of the 256
//                 byte values (0, 1, ... 255 at the start); the value at that place is the
//                 decoded byte and moves to the front. The last byte is never decoded (the
//                 game's reader stops one byte early) and 0 stands in its place.
//
// The k decoded bytes M:
//
//   0     int32[256]  Count[v]: how often value v occurs in the result
//   1024  one run per value that occurs, in order of falling Count (equal counts: the lower
//         value first), Count[v] bytes each
//
// The result is sum(Count) bytes, written one value at a time from a list of the values that
// occur: value v's first run byte is its place in the list at the start. The front value is
// written; then the next byte of its run says where it goes (the values before that place
// move up one, 0 keeps it in front). A value whose run is used up leaves the list instead.
//
// Decodes `size` bytes at `data` into `out`. Returns false (out's contents unspecified) when
// the input is shorter than 5 bytes, M is shorter than its 1024-byte table, a count is
// negative, or the runs need more bytes than M holds; the result is never longer than the
// input, so nothing is allocated beyond it.
bool BwtDecode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

} // namespace pelmora
