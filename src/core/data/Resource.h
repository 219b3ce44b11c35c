#pragma once

#include "core/base/Files.h"
#include "core/base/MemoryStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {

// Index file: 12-byte entries, no header; entry i starts at byte 12 * i and a trailing part of
// fewer than 12 bytes is ignored.
//
//   offset 0  int32  Start   byte position in the data file
//   offset 4  int32  Length  bytes of the entry; 0 or negative: absent
//   offset 8  int32  Info    not read
struct TIndexEntry {
    std::int32_t Start = 0;
    std::int32_t Length = 0;
    std::int32_t Info = 0;
};

// Something a slot can own. No operation of this program fills a slot; the table is kept
// because the data set owns one per index entry.
class TSlotObject {
public:
    virtual ~TSlotObject() = default;
};

struct TSlot {
    std::uint16_t Tag = 0;
    std::unique_ptr<TSlotObject> Ref;
};

// One index file and its data file: the whole index in memory, the data file open read-only
// for the object's life.
class TResource {
public:
    // Opens the data file first, then reads the index file whole. The names are opened as
    // given and shown in the messages.
    TResource(const std::string& dataFileName, const std::string& indexFileName,
              const std::string& dir = {});
    ~TResource();
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    std::int32_t Count() const { return FCount; }
    TIndexEntry Entry(std::int32_t index) const;
    TSlot& Slot(std::int32_t index) { return FSlots[static_cast<std::size_t>(index)]; }
    const TFileStream& DataFile() const { return *FDataFile; }

    void FreeSlots();

private:
    std::vector<std::uint8_t> FIndex;
    std::vector<TSlot> FSlots;
    std::unique_ptr<TFileStream> FDataFile;
    std::int32_t FCount = 0;
};

// Copies entry `index` of `resource` into `buffer`. Never fails and gives no sign: an index
// outside the table or an absent entry leaves the buffer exactly as it was; otherwise the
// buffer holds Length bytes afterwards. An entry longer than the data file could supply (a
// damaged index) counts as a failed resize and also leaves the buffer alone.
void ReadEntry(TMemoryStream& buffer, const TResource& resource, std::int32_t index);

} // namespace pelmora
