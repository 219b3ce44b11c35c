/*
 * Collects entries in order and lays them out as a container only when Build is called, so one
 * builder can give both a sound file and damaged ones. The header links to the first block and
 * each block to the next; a block's table of records comes first and its entries' data follows,
 * before the next block. Damage is applied last, by overwriting single fields of the finished
 * bytes, except for the signature, which is chosen as the header is written.
 */
#include "writers/PackedWriter.h"

#include "writers/BwtWriter.h"

#include "core/base/Files.h"
#include "core/base/LittleEndian.h"
#include "core/packed/Lookup3.h"
#include "core/packed/PackedLayout.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <zlib.h>

namespace pelmora {

namespace {

using namespace packed;

// The first block starts after the header's padding, where the game's files put it.
constexpr std::size_t kFirstBlock = 0x200;

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
    // `size` goes in as the room available and comes out as the length used, to which the buffer
    // is then cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    std::uint8_t spare = 0;
    // An empty vector's data() may be null, so `spare` gives zlib a valid address to read nothing
    // from.
    if (compress2(out.data(), &size, data.empty() ? &spare : data.data(),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress a fixture entry");
    out.resize(size);
    return out;
}

// Overwrites bytes in place and never grows the vector, so the caller must have made room up to at
// + 8.
void Put64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t v) {
    le::PutU64(bytes.data() + at, v);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    le::PutU32(bytes.data() + at, v);
}

} // namespace

void TPackedFileBuilder::Add(const std::string& name, std::vector<std::uint8_t> data,
                             TPackedStore store, std::int32_t headerLength) {
    // Only the hash is kept; the name itself does not reach the file.
    AddHashed(PackedNameHash(name), std::move(data), store, headerLength);
}

void TPackedFileBuilder::AddHashed(std::uint64_t hash, std::vector<std::uint8_t> data,
                                   TPackedStore store, std::int32_t headerLength) {
    FItems.push_back({false, hash, std::move(data), store, headerLength});
}

void TPackedFileBuilder::AddEmptySlot() {
    // The item takes up a slot, so entries added later move on by one place.
    FItems.push_back({true, 0, {}, TPackedStore::Stored, 0});
}

std::vector<std::uint8_t> TPackedFileBuilder::Build(TPackedDamage damage) const {
    // At least one slot per block, as the loop below advances by `capacity` and would never end at
    // 0.
    const std::size_t capacity = static_cast<std::size_t>(std::max(BlockCapacity, 1));
    std::vector<std::uint8_t> bytes(kFirstBlock, 0);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    Put32(bytes, 4, Version);
    Put32(bytes, 8, damage == TPackedDamage::BadSignature ? kSignature ^ 1u : kSignature);
    Put32(bytes, 20, static_cast<std::uint32_t>(capacity));
    std::int32_t fileCount = 0;

    // In these offsets 0 means none, which no real one can be because the first block starts at
    // 0x200.
    std::size_t firstEntry = 0;    // where the first used entry's record lies
    std::size_t firstZlib = 0;     // and the first zlib entry's
    std::size_t previousLink = 12; // where the pointer to the next block goes
    std::size_t firstBlock = 0;
    // With 250 items and a capacity of 100, the blocks hold 100, 100 and 50 items. Without items
    // there is no block and the header's link stays 0.
    for (std::size_t start = 0; start < FItems.size(); start += capacity) {
        const std::size_t count = std::min(capacity, FItems.size() - start);
        const std::size_t block = bytes.size();
        if (start == 0) firstBlock = block;
        // The link is filled in once the next block's place is known. The last block's link keeps
        // the 0 it was created with, which ends the chain.
        Put64(bytes, previousLink, block);
        bytes.resize(block + kBlockHeaderSize + capacity * kEntrySize, 0);
        // This count includes empty slots, while the header's total leaves them out.
        Put32(bytes, block, static_cast<std::uint32_t>(count));
        previousLink = block + 4;
        for (std::size_t i = 0; i < count; ++i) {
            const TItem& item = FItems[start + i];
            // The record stays all zero, and a data offset of 0 marks the slot as empty.
            if (item.Empty) continue;
            const std::size_t record = block + kBlockHeaderSize + i * kEntrySize;
            // The declared decompressed size is zlib's output, before the BWT stage.
            const std::vector<std::uint8_t> inflated =
                item.Store == TPackedStore::ZlibBwt ? BwtEncode(item.Data) : item.Data;
            const bool deflated =
                item.Store == TPackedStore::Zlib || item.Store == TPackedStore::ZlibBwt;
            const std::vector<std::uint8_t> stored = deflated ? Deflate(inflated) : inflated;
            const std::size_t offset = bytes.size();
            // The offset stored in the record points at this filler, so the data itself begins
            // HeaderLength bytes later.
            bytes.resize(offset + static_cast<std::size_t>(item.HeaderLength), 0xEE);
            bytes.insert(bytes.end(), stored.begin(), stored.end());
            Put64(bytes, record, offset);
            Put32(bytes, record + 8, static_cast<std::uint32_t>(item.HeaderLength));
            Put32(bytes, record + 12, static_cast<std::uint32_t>(stored.size()));
            Put32(bytes, record + 16, static_cast<std::uint32_t>(inflated.size()));
            Put64(bytes, record + 20, item.Hash);
            // The checksum covers the bytes as stored, after compression and without the filler; 1
            // is the starting value of Adler-32.
            Put32(bytes, record + 28,
                  static_cast<std::uint32_t>(
                      adler32(1, stored.data(), static_cast<uInt>(stored.size()))));
            // MarkedBwt falls through to the last choice with ZlibBwt, although its data was left
            // uncompressed above.
            const std::int16_t compression = item.Store == TPackedStore::Zlib     ? kZlib
                                             : item.Store == TPackedStore::Stored ? kStored
                                                                                  : kZlibBwt;
            le::PutU16(bytes.data() + record + 32, static_cast<std::uint16_t>(compression));
            if (fileCount == 0) firstEntry = record;
            // ZlibBwt entries do not count here, so a file holding only those is left unchanged by
            // WrongDecompressedSize.
            if (firstZlib == 0 && item.Store == TPackedStore::Zlib) firstZlib = record;
            ++fileCount;
        }
    }
    Put32(bytes, 24, static_cast<std::uint32_t>(fileCount));

    // A kind of damage that needs a block or an entry changes nothing when the file has none.
    switch (damage) {
    case TPackedDamage::None:
    case TPackedDamage::BadSignature:
        break;
    case TPackedDamage::LoopingChain:
        // `previousLink` now lies in the last block; if that is also the first, the block points
        // at itself.
        if (firstBlock != 0) Put64(bytes, previousLink, firstBlock);
        break;
    case TPackedDamage::SizePastEnd:
        // The whole file's length is too much for an entry, as its data starts well after byte 0.
        if (firstEntry != 0)
            Put32(bytes, firstEntry + 12, static_cast<std::uint32_t>(bytes.size()));
        break;
    case TPackedDamage::WrongDecompressedSize:
        if (firstZlib != 0)
            Put32(bytes, firstZlib + 16, le::U32(bytes.data() + firstZlib + 16) + 1);
        break;
    }
    return bytes;
}

void TPackedFileBuilder::Write(const std::string& path, TPackedDamage damage) const {
    WriteWholeFile(path, Build(damage), path);
}

} // namespace pelmora
