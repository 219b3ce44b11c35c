#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

// Which entries of an animation index (anim.idx, anim2.idx ...) hold data (Length > 0), read
// from the index alone: the catalogue maker needs no animation bytes, only which bodies have
// any.
class TAnimBlocks {
public:
    // `index` is the whole index file (12-byte records; a trailing part is ignored).
    explicit TAnimBlocks(std::vector<std::uint8_t> index) : FIndex(std::move(index)) {}

    // The records the index holds.
    std::int64_t Count() const;
    bool HasData(std::int64_t entry) const;
    // The largest Start + Length of an entry with data (0 for none): the size the data file
    // needs.
    std::int64_t Reach() const;
    // Any of `size` entries from `first` has data (entries outside the index have none).
    bool RangeHasData(std::int64_t first, std::int64_t size) const;

private:
    std::vector<std::uint8_t> FIndex;
};

} // namespace pelmora
