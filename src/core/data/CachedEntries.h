#pragma once

#include "core/data/EntrySource.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace pelmora {

// Keeps the entries last read from another source, for a series that draws the same layers
// frame after frame (an export of every frame): each is then read from its file once. The
// window's redraws read afresh and do not use it. Reads as the source does; not for use from
// two threads.
class TCachedEntries final : public TEntrySource {
public:
    explicit TCachedEntries(const TEntrySource& source, std::size_t capacity = 16)
        : FSource(source), FCapacity(capacity) {}

    std::int32_t Count() const override { return FSource.Count(); }
    void Read(std::int64_t n, TMemoryStream& buffer) const override;
    // Not kept for a source with a palette per frame: such a source keeps its own data.
    void ReadForFrame(std::int64_t n, std::uint32_t frameCounter,
                      TMemoryStream& buffer) const override;
    bool PalettePerFrame() const override { return FSource.PalettePerFrame(); }

private:
    const TEntrySource& FSource;
    std::size_t FCapacity;
    mutable std::deque<std::pair<std::int64_t, std::vector<std::uint8_t>>> FEntries;
};

} // namespace pelmora
