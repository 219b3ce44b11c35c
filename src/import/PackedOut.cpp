/*
 * Turns up to five facings in the anim.mul layout into one action entry, and packs named entries
 * into an uncompressed container. Frame runs are located by walking them to their end markers and
 * then copied byte for byte; nothing is decoded. Both builders grow one byte vector at its end and
 * fill in table fields afterwards, so places in it are held as offsets, which stay good when the
 * vector reallocates.
 */
#include "import/PackedOut.h"

#include "core/base/ByteCursor.h"
#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"
#include "core/packed/Lookup3.h"
#include "core/packed/PackedLayout.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace pelmora {

namespace {

using namespace entry;

// The action entry's fixed part: a 32-byte header (the readers we know of skip it; it starts
// with "AMOU" and is otherwise left zero), the record count at 32, where the records start at
// 36; the records follow at 40.
constexpr std::size_t kCountAt = 32;
constexpr std::size_t kTableAt = 36;
constexpr std::size_t kRecordsAt = 40;
// Within a record the group is at 0, the frame id at 2 and the data offset at 12; bytes 4 to 11
// stay zero.
constexpr std::size_t kRecordSize = 16;

// The frames of an anim.mul entry: each frame's header and runs up to and with its end marker.
std::vector<std::pair<std::size_t, std::size_t>> FramesOf(const std::vector<std::uint8_t>& e,
                                                          const std::string& name) {
    const auto bad = [&] { return Error(name + ": not a well-formed animation entry"); };
    TByteCursor table(e);
    table.Seek(kFrameCountAt);
    const std::int32_t count = table.I32();
    // Dividing what is left by 4 avoids an overflowing product and makes sure the whole offset
    // table is there, so a huge count fails before the loop starts.
    if (table.Failed() || count < 0 || static_cast<std::uint64_t>(count) > table.Left() / 4)
        throw bad();
    std::vector<std::pair<std::size_t, std::size_t>> frames;
    for (std::int32_t f = 0; f < count; ++f) {
        // Frame offsets count from the frame count field, not from the start of the entry.
        const std::uint64_t start = kFrameCountAt + table.U32();
        TByteCursor frame(e);
        frame.Seek(start);
        frame.Skip(kFrameHeaderSize);
        for (;;) {
            const std::uint16_t first = frame.U16();
            const std::uint16_t second = frame.U16();
            if (frame.Failed()) throw bad();
            if (first == kEndMarker || second == kEndMarker) break;
            // The low 12 bits of a run's first word are the number of pixel bytes after it: 0x2005
            // skips 5.
            frame.Skip(first & 0x0FFF);
        }
        // Both words of the closing pair have been read by now, so the length includes them.
        frames.emplace_back(start, frame.Position() - start);
    }
    return frames;
}

} // namespace

std::vector<std::uint8_t> PackedActionOf(const std::array<std::vector<std::uint8_t>, 5>& facings,
                                         std::uint16_t group, const std::string& name) {
    std::array<std::vector<std::pair<std::size_t, std::size_t>>, 5> frames;
    std::size_t perFacing = 0;
    for (std::size_t f = 0; f < facings.size(); ++f) {
        if (!facings[f].empty()) frames[f] = FramesOf(facings[f], name);
        // Ids depend on the longest facing, so all five must be walked before any is given out.
        perFacing = std::max(perFacing, frames[f].size());
    }
    // Past this check there is at least one record, which the later records.back() relies on.
    if (perFacing == 0) throw Error(name + ": no frames to write");
    // Ids are 16 bits wide: 13107 frames a facing give a last id of 65535 and pass, 13108 are
    // refused.
    if (perFacing * kFacings > 0xFFFF) throw Error(name + ": more frames than the ids can number");

    struct TRecord {
        std::uint16_t Id;
        const std::vector<std::uint8_t>* Entry; // nullptr: the empty frame
        std::size_t Start, Length;
    };
    std::vector<TRecord> records;
    // Ids come out ascending, with gaps after short facings. With a longest facing of 8 frames,
    // facing 1 starts at id 9 even if facing 0 has only 6.
    for (std::size_t f = 0; f < facings.size(); ++f)
        for (std::size_t k = 0; k < frames[f].size(); ++k)
            records.push_back({static_cast<std::uint16_t>(f * perFacing + k + 1), &facings[f],
                               frames[f][k].first, frames[f][k].second});
    // The readers count a facing's frames from the last id there is: without it, a last facing
    // shorter than the others would shrink every facing.
    const auto lastId = static_cast<std::uint16_t>(perFacing * kFacings);
    // With n = 8 and 6 frames in facing 4, the last id so far is 38, so an empty record 40 is
    // added.
    if (records.back().Id != lastId) records.push_back({lastId, nullptr, 0, 0});

    // The table gets its full size first, so each record's data can simply be appended behind it.
    std::vector<std::uint8_t> bytes(kRecordsAt + kRecordSize * records.size(), 0);
    std::memcpy(bytes.data(), "AMOU", 4);
    le::PutU32(bytes.data() + kCountAt, static_cast<std::uint32_t>(records.size()));
    le::PutU32(bytes.data() + kTableAt, static_cast<std::uint32_t>(kRecordsAt));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const TRecord& record = records[r];
        const std::size_t at = kRecordsAt + kRecordSize * r;
        le::PutU16(bytes.data() + at, group);
        le::PutU16(bytes.data() + at + 2, record.Id);
        // The offset counts from the record itself. With two records the data starts at 72, so
        // record 0, at 40, stores 32.
        le::PutU32(bytes.data() + at + 12, static_cast<std::uint32_t>(bytes.size() - at));
        const std::size_t palette = bytes.size();
        bytes.resize(palette + kPaletteSize, 0);
        if (!record.Entry) {
            // An empty frame: a header of no size and the end marker.
            bytes.resize(bytes.size() + kFrameHeaderSize, 0);
            for (int w = 0; w < 2; ++w) {
                bytes.resize(bytes.size() + 2);
                le::PutU16(bytes.data() + bytes.size() - 2, kEndMarker);
            }
            // The palette of an empty frame stays all zero.
            continue;
        }
        TByteCursor colours(*record.Entry);
        for (std::size_t i = 0; i < 256; ++i) {
            const std::uint16_t colour = colours.U16();
            le::PutU16(bytes.data() + palette + 2 * i, colour == 0 ? 0x8000 : colour);
        }
        bytes.insert(bytes.end(), record.Entry->begin() + static_cast<std::ptrdiff_t>(record.Start),
                     record.Entry->begin() +
                         static_cast<std::ptrdiff_t>(record.Start + record.Length));
    }
    return bytes;
}

std::vector<std::uint8_t> BuildPackedContainer(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
    using namespace packed;
    constexpr std::size_t kCapacity = 100;
    // The first block after the header's padding, where the game's files put it.
    constexpr std::size_t kFirstBlock = 0x200;
    std::vector<std::uint8_t> bytes(kFirstBlock, 0);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    le::PutU32(bytes.data() + 4, 5);
    le::PutU32(bytes.data() + 8, kSignature);
    le::PutU32(bytes.data() + 20, static_cast<std::uint32_t>(kCapacity));
    le::PutU32(bytes.data() + 24, static_cast<std::uint32_t>(entries.size()));
    // The first link lies in the header, each later one at 4 in the block before. The last block's
    // link stays zero, as does the header's when there are no entries.
    std::size_t link = 12; // where the offset of the next block goes
    for (std::size_t start = 0; start < entries.size(); start += kCapacity) {
        // 250 entries make blocks of 100, 100 and 50.
        const std::size_t count = std::min(kCapacity, entries.size() - start);
        const std::size_t block = bytes.size();
        le::PutU64(bytes.data() + link, block);
        // Even a part-filled block takes all its slots; each block's data follows its table, and
        // the next block follows that data.
        bytes.resize(block + kBlockHeaderSize + kCapacity * kEntrySize, 0);
        le::PutU32(bytes.data() + block, static_cast<std::uint32_t>(count));
        link = block + 4;
        for (std::size_t i = 0; i < count; ++i) {
            const auto& [name, data] = entries[start + i];
            const std::size_t record = block + kBlockHeaderSize + i * kEntrySize;
            const std::size_t at = bytes.size();
            bytes.insert(bytes.end(), data.begin(), data.end());
            le::PutU64(bytes.data() + record, at);
            le::PutU32(bytes.data() + record + 8, 0);
            // The size goes in twice because the data is stored as it is.
            le::PutU32(bytes.data() + record + 12, static_cast<std::uint32_t>(data.size()));
            le::PutU32(bytes.data() + record + 16, static_cast<std::uint32_t>(data.size()));
            le::PutU64(bytes.data() + record + 20, PackedNameHash(name));
            // An empty vector's data() may be null, which zlib's adler32 treats as a request for
            // its starting value; a real byte with length 0 makes it an ordinary checksum of
            // nothing, which is 1.
            const std::uint8_t none = 0;
            le::PutU32(bytes.data() + record + 28,
                       static_cast<std::uint32_t>(adler32(1, data.empty() ? &none : data.data(),
                                                          static_cast<uInt>(data.size()))));
            le::PutU16(bytes.data() + record + 32, static_cast<std::uint16_t>(kStored));
        }
    }
    return bytes;
}

} // namespace pelmora
