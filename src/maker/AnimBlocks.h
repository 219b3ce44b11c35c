#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// Which entries of an animation index (anim.idx, anim2.idx ...) hold data (Length > 0), read
// from the index alone: the catalogue maker needs no animation bytes, only which bodies have
// any. Only a bit per entry is kept.
class TAnimBlocks {
public:
    // `index` is the whole index file (12-byte records; a trailing part is ignored).
    explicit TAnimBlocks(const std::vector<std::uint8_t>& index);
    // Reads the index file at `path` a piece at a time. Fails as TFileStream opens, or with
    // "Stream read error" when the file yields fewer bytes than its size.
    static TAnimBlocks Read(const std::string& path, const std::string& shownName);

    // The records the index holds.
    std::int64_t Count() const { return FCount; }
    bool HasData(std::int64_t entry) const;
    // The largest Start + Length of an entry with data (0 for none): the size the data file
    // needs.
    std::int64_t Reach() const { return FReach; }
    // Any of `size` entries from `first` has data (entries outside the index have none).
    bool RangeHasData(std::int64_t first, std::int64_t size) const;

private:
    TAnimBlocks() = default;
    // Takes the records in `bytes` (whole records) as entries FCount onwards.
    void Add(const std::uint8_t* bytes, std::size_t records);
    std::int64_t FCount = 0;
    std::int64_t FReach = 0;
    std::vector<std::uint64_t> FWithData; // a bit per entry
};

} // namespace pelmora
