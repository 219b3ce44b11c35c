#pragma once

#include "core/data/EntrySource.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace pelmora {

// Frames tried in place of a group's shown animation, in memory only: anim.mul-layout entries by
// offset within a block (an action's Offset plus the facing step), as the importer encodes them.
using TTriedEntries = std::map<std::int64_t, std::vector<std::uint8_t>>;
// The groups trying frames, by group index.
using TTrials = std::map<std::size_t, TTriedEntries>;

// The tried entries over the entries a layer draws otherwise: entry n (an offset within the
// block) is the tried one where there is one, else entry base + n of `under`, so the actions
// not tried still show the animation's own. Both must outlive this object. Never fails.
class TOverlayEntries final : public TEntrySource {
public:
    TOverlayEntries(const TTriedEntries& tried, const TEntrySource& under, std::int64_t base)
        : FTried(tried), FUnder(under), FBase(base) {}

    std::int32_t Count() const override;
    void Read(std::int64_t n, TMemoryStream& buffer) const override;
    void ReadForFrame(std::int64_t n, std::uint32_t frameCounter,
                      TMemoryStream& buffer) const override;
    bool PalettePerFrame() const override { return FUnder.PalettePerFrame(); }

private:
    // The tried entry n, or nullptr.
    const std::vector<std::uint8_t>* Tried(std::int64_t n) const;
    const TTriedEntries& FTried;
    const TEntrySource& FUnder;
    std::int64_t FBase;
};

} // namespace pelmora
