#include "AnimBlocks.h"

#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

namespace pelmora {

TAnimBlocks::TAnimBlocks(const std::vector<std::uint8_t>& index)
    : FPresent(index.size() / entry::kIndexRecordSize) {
    for (std::size_t i = 0; i < FPresent.size(); ++i)
        FPresent[i] = le::I32(index.data() + i * entry::kIndexRecordSize + 4) > 0;
}

bool TAnimBlocks::HasData(std::int64_t n) const {
    return n >= 0 && n < static_cast<std::int64_t>(FPresent.size()) &&
           FPresent[static_cast<std::size_t>(n)];
}

bool TAnimBlocks::FirstEntryHasData(std::int32_t body) const {
    return HasData(entry::BodyBlock(body));
}

std::int64_t TAnimBlocks::BlockSize(std::int32_t body) {
    return entry::BodyBlock(body + 1) - entry::BodyBlock(body);
}

bool TAnimBlocks::BlockHasData(std::int32_t body) const {
    const std::int64_t first = entry::BodyBlock(body);
    for (std::int64_t n = first; n < first + BlockSize(body); ++n)
        if (HasData(n)) return true;
    return false;
}

} // namespace pelmora
