#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

// Which entries of anim.idx hold data (Length > 0), read from the index alone: the catalogue
// maker needs no animation bytes, only which bodies have any.
class TAnimBlocks {
public:
    // `index` is the whole of anim.idx (12-byte records; a trailing part is ignored).
    explicit TAnimBlocks(std::vector<std::uint8_t> index) : FIndex(std::move(index)) {}

    bool HasData(std::int64_t entry) const;
    // The first entry of the body's block (walking, facing the first direction) has data.
    bool FirstEntryHasData(std::int32_t body) const;
    // Any entry of the body's block has data.
    bool BlockHasData(std::int32_t body) const;

    // The entries in the block of a body: people and their equipment 35 actions, animals
    // 13, monsters 22, each in five directions.
    static std::int64_t BlockSize(std::int32_t body);

private:
    std::vector<std::uint8_t> FIndex;
};

} // namespace pelmora
