#include "maker/AnimBlocks.h"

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

std::int64_t TAnimBlocks::Reach() const {
    std::int64_t reach = 0;
    for (std::int64_t n = 0; n < Count(); ++n) {
        const std::uint8_t* record =
            FIndex.data() + static_cast<std::size_t>(n) * entry::kIndexRecordSize;
        const std::int32_t start = le::I32(record), length = le::I32(record + 4);
        if (length > 0 && start >= 0) reach = std::max(reach, std::int64_t{start} + length);
    }
    return reach;
}

bool TAnimBlocks::RangeHasData(std::int64_t first, std::int64_t size) const {
    const std::int64_t end = std::min(first + size, Count());
    for (std::int64_t n = std::max<std::int64_t>(first, 0); n < end; ++n)
        if (le::I32(FIndex.data() + static_cast<std::size_t>(n) * entry::kIndexRecordSize + 4) > 0)
            return true;
    return false;
}

} // namespace pelmora
