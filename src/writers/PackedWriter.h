#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// Builds packed containers ("MYP" files, layout in core/packed/PackedLayout.h) for the demo
// generator and the tests: stored and zlib entries, several blocks, empty slots, and damaged
// variants that the reader must refuse.

enum class TPackedStore {
    Stored,   // compression 0
    Zlib,     // compression 1
    ZlibBwt,  // compression 3: the BWT stage (BwtWriter.h), then zlib
    MarkedBwt // the data stored as is but marked compression 3: not zlib, so refused
};

enum class TPackedDamage {
    None,
    BadSignature,         // the header's signature is wrong
    LoopingChain,         // the last block points back at the first
    SizePastEnd,          // the first entry's compressed size reaches past the end of the file
    WrongDecompressedSize // the first zlib entry declares one byte more than it inflates to
};

class TPackedFileBuilder {
public:
    // Slots per block; each block is written full size, unused slots empty.
    std::int32_t BlockCapacity = 100;
    std::uint32_t Version = 5;

    // Adds an entry named `name` (hashed as the reader does) or with a given hash.
    // `headerLength` bytes of filler come before its data, as some containers put a header of
    // their own there.
    void Add(const std::string& name, std::vector<std::uint8_t> data,
             TPackedStore store = TPackedStore::Stored, std::int32_t headerLength = 0);
    void AddHashed(std::uint64_t hash, std::vector<std::uint8_t> data,
                   TPackedStore store = TPackedStore::Stored, std::int32_t headerLength = 0);
    // Leaves the next slot empty (data offset 0).
    void AddEmptySlot();

    std::vector<std::uint8_t> Build(TPackedDamage damage = TPackedDamage::None) const;
    // Builds and writes the file; fails as WriteWholeFile does.
    void Write(const std::string& path, TPackedDamage damage = TPackedDamage::None) const;

private:
    struct TItem {
        bool Empty = false;
        std::uint64_t Hash = 0;
        std::vector<std::uint8_t> Data;
        TPackedStore Store = TPackedStore::Stored;
        std::int32_t HeaderLength = 0;
    };
    std::vector<TItem> FItems;
};

} // namespace pelmora
