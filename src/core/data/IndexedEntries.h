#pragma once

#include "core/data/EntrySource.h"
#include "core/data/Resource.h"

namespace pelmora {

// The entries of an index file and its data file (anim.idx and anim.mul): entry n is what
// ReadEntry copies for index record n.
class TIndexedEntries final : public TEntrySource {
public:
    explicit TIndexedEntries(const TResource& resource) : FResource(resource) {}

    std::int32_t Count() const override { return FResource.Count(); }
    void Read(std::int64_t n, TMemoryStream& buffer) const override;

private:
    const TResource& FResource;
};

} // namespace pelmora
