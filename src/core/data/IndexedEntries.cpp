#include "core/data/IndexedEntries.h"

namespace pelmora {

void TIndexedEntries::Read(std::int64_t n, TMemoryStream& buffer) const {
    // Emptied first: ReadEntry leaves the buffer alone for an entry it cannot read, and a
    // stale entry must never be drawn in place of an absent one.
    buffer.SetSize(0);
    if (n < 0 || n >= Count()) return;
    ReadEntry(buffer, FResource, static_cast<std::int32_t>(n));
}

} // namespace pelmora
