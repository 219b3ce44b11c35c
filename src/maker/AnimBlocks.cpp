/*
 * Records which entries of an index have data, one bit each, and how far into the data file they
 * reach. Records enter through Add, from memory or from a file read in chunks, and the queries
 * then look only at the bits.
 */
#include "maker/AnimBlocks.h"

#include "core/base/Error.h"
#include "core/base/Files.h"
#include "core/data/EntryLayout.h"
#include "core/data/Resource.h"

#include <algorithm>
#include <memory>

namespace pelmora {

TAnimBlocks::TAnimBlocks(const std::vector<std::uint8_t>& index) {
    Add(index.data(), index.size() / entry::kIndexRecordSize);
}

TAnimBlocks TAnimBlocks::Read(const std::string& path, const std::string& shownName) {
    const TFileStream file(path, shownName);
    const std::size_t size = file.WholeSize();
    TAnimBlocks blocks;
    // One small buffer over and over: the index is never held whole, so no memory is cleared
    // or mapped for it.
    constexpr std::size_t kChunk = entry::kIndexRecordSize * 16384;
    // Bytes after the last whole record are left out, as in the constructor. As kChunk is a
    // multiple of the record size, no record is split between two chunks.
    const std::size_t whole = size - size % entry::kIndexRecordSize;
    const auto buffer = std::make_unique<std::uint8_t[]>(kChunk);
    for (std::size_t at = 0; at < whole;) {
        const std::size_t count = std::min(kChunk, whole - at);
        for (std::size_t filled = 0; filled < count;) {
            const std::int64_t got = file.ReadAt(static_cast<std::int64_t>(at + filled),
                                                 buffer.get() + filled, count - filled);
            // A read may return less than asked and is continued; one that returns nothing would
            // otherwise loop forever.
            if (got <= 0) throw Error(msg::StreamReadError);
            filled += static_cast<std::size_t>(got);
        }
        blocks.Add(buffer.get(), count / entry::kIndexRecordSize);
        at += count;
    }
    return blocks;
}

// Appends after the records already counted, so chunks must come in file order. The word count is
// rounded up: 70 records need (70 + 63) / 64 = 2 words.
void TAnimBlocks::Add(const std::uint8_t* bytes, std::size_t records) {
    FWithData.resize(
        static_cast<std::size_t>((FCount + static_cast<std::int64_t>(records) + 63) / 64));
    TByteCursor index(bytes, records * entry::kIndexRecordSize);
    for (std::size_t i = 0; i < records; ++i, ++FCount) {
        const auto [start, length, info] = ReadIndexEntry(index);
        if (length <= 0) continue;
        FWithData[static_cast<std::size_t>(FCount / 64)] |= std::uint64_t{1} << (FCount % 64);
        // An entry with a negative start still counts as having data but does not move the reach.
        if (start >= 0) FReach = std::max(FReach, std::int64_t{start} + length);
    }
}

// Entry 70 is bit 6 of word 1. Numbers outside the index have no data.
bool TAnimBlocks::HasData(std::int64_t n) const {
    return n >= 0 && n < FCount &&
           (FWithData[static_cast<std::size_t>(n / 64)] >> (n % 64) & 1) != 0;
}

// The range is clipped to the index, so an empty one, or one wholly outside, gives false.
bool TAnimBlocks::RangeHasData(std::int64_t first, std::int64_t size) const {
    const std::int64_t end = std::min(first + size, FCount);
    for (std::int64_t n = std::max<std::int64_t>(first, 0); n < end; ++n)
        if (HasData(n)) return true;
    return false;
}

} // namespace pelmora
