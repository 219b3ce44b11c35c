#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

// The inverse of BwtDecode (core/packed/Bwt.h), for fixtures: the count table, the runs that
// keep each value's place in a list ordered by when it comes next, all through the
// move-to-front step, with the length in the first word and one byte the reader never decodes
// at the end. BwtDecode of the result gives `data` back. Never fails.
std::vector<std::uint8_t> BwtEncode(const std::vector<std::uint8_t>& data);

} // namespace pelmora
