#include "AnimBlocks.h"

#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>

namespace pelmora {

bool TAnimBlocks::HasData(std::int64_t n) const {
    const std::int64_t count = static_cast<std::int64_t>(FIndex.size() / entry::kIndexRecordSize);
    return n >= 0 && n < count &&
           le::I32(FIndex.data() + static_cast<std::size_t>(n) * entry::kIndexRecordSize + 4) > 0;
}

bool TAnimBlocks::FirstEntryHasData(std::int32_t body) const {
    return HasData(BodyBlockIn(FFile, body));
}

bool TAnimBlocks::BlockHasData(std::int32_t body) const {
    const std::int64_t count = static_cast<std::int64_t>(FIndex.size() / entry::kIndexRecordSize);
    const std::int64_t block = BodyBlockIn(FFile, body);
    const std::int64_t first = std::max<std::int64_t>(block, 0);
    const std::int64_t end = std::min(block + BlockSizeIn(FFile, body), count);
    for (std::int64_t n = first; n < end; ++n)
        if (le::I32(FIndex.data() + static_cast<std::size_t>(n) * entry::kIndexRecordSize + 4) > 0)
            return true;
    return false;
}

} // namespace pelmora
