/*
 * Tells whether index entries hold data by testing the signed length at byte 4 of their records,
 * without reading any animation.
 */
#include "AnimBlocks.h"

#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>

namespace pelmora {

std::int64_t TAnimBlocks::Count() const {
    return static_cast<std::int64_t>(FIndex.size() / entry::kIndexRecordSize);
}

bool TAnimBlocks::HasData(std::int64_t n) const {
    return n >= 0 && n < Count() &&
           le::I32(FIndex.data() + static_cast<std::size_t>(n) * entry::kIndexRecordSize + 4) > 0;
}

bool TAnimBlocks::RangeHasData(std::int64_t first, std::int64_t size) const {
    // Clamping both ends to the index lets a range that lies partly or wholly outside it simply
    // find nothing there.
    const std::int64_t end = std::min(first + size, Count());
    for (std::int64_t n = std::max<std::int64_t>(first, 0); n < end; ++n)
        if (le::I32(FIndex.data() + static_cast<std::size_t>(n) * entry::kIndexRecordSize + 4) > 0)
            return true;
    return false;
}

} // namespace pelmora
