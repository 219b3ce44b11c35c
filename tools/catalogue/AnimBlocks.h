#pragma once

#include "core/data/AnimFileKind.h"

#include <cstdint>
#include <vector>

namespace pelmora {

// Which entries of an animation index (anim.idx, anim2.idx ...) hold data (Length > 0), read
// from the index alone: the catalogue maker needs no animation bytes, only which bodies have
// any. Bodies are found through the file's own numbering (BodyBlockIn).
class TAnimBlocks {
public:
    // `index` is the whole index file (12-byte records; a trailing part is ignored).
    explicit TAnimBlocks(std::vector<std::uint8_t> index, TAnimFile file = TAnimFile::Anim)
        : FIndex(std::move(index)), FFile(file) {}

    bool HasData(std::int64_t entry) const;
    // The first entry of the body's block (walking, facing the first direction) has data.
    bool FirstEntryHasData(std::int32_t body) const;
    // Any entry of the body's block has data.
    bool BlockHasData(std::int32_t body) const;

private:
    std::vector<std::uint8_t> FIndex;
    TAnimFile FFile;
};

} // namespace pelmora
