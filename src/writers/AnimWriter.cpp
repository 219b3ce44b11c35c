/*
 * Builds a pair of files in memory: a data file of entries laid end to end, and an index of
 * fixed-size records telling where each one starts and how long it is. Entries may be set in any
 * order, and Write puts both files out at the end.
 */
#include "writers/AnimWriter.h"

#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>

namespace pelmora {

void TIndexedFileBuilder::Reserve(std::int32_t count) {
    // The index only grows; slots nobody has set hold start and length -1.
    if (count > static_cast<std::int32_t>(FEntries.size()))
        FEntries.resize(static_cast<std::size_t>(count), TIndexEntry{-1, -1, 0});
}

void TIndexedFileBuilder::SetEntry(std::int32_t index, const std::vector<std::uint8_t>& bytes) {
    // The start is the data's size before the bytes are appended, so this must precede the insert.
    // With 10 bytes held, a 4-byte entry gets start 10 and length 4.
    SetRaw(index, static_cast<std::int32_t>(FData.size()), static_cast<std::int32_t>(bytes.size()));
    FData.insert(FData.end(), bytes.begin(), bytes.end());
}

void TIndexedFileBuilder::SetRaw(std::int32_t index, std::int32_t start, std::int32_t length,
                                 std::int32_t info) {
    Reserve(index + 1);
    FEntries[static_cast<std::size_t>(index)] = {start, length, info};
}

std::vector<std::uint8_t> TIndexedFileBuilder::IndexBytes() const {
    constexpr std::size_t kRecord = entry::kIndexRecordSize;
    std::vector<std::uint8_t> bytes(kRecord * FEntries.size());
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        std::uint8_t* record = bytes.data() + kRecord * i;
        // The cast keeps the bit pattern, so a -1 is written as four FF bytes.
        le::PutU32(record, static_cast<std::uint32_t>(FEntries[i].Start));
        le::PutU32(record + 4, static_cast<std::uint32_t>(FEntries[i].Length));
        le::PutU32(record + 8, static_cast<std::uint32_t>(FEntries[i].Info));
    }
    return bytes;
}

void TIndexedFileBuilder::Write(const std::string& indexPath, const std::string& dataPath) const {
    WriteWholeFile(indexPath, IndexBytes(), indexPath);
    WriteWholeFile(dataPath, FData, dataPath);
}

} // namespace pelmora
