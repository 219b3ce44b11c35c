/*
 * Serves repeated reads from a first-in, first-out list of copied entries: a hit copies the stored
 * bytes out, while a miss reads through the source and stores what came back, empty results
 * included.
 */
#include "core/data/CachedEntries.h"

#include <cstring>

namespace pelmora {

namespace {
void CopyInto(const std::vector<std::uint8_t>& bytes, TMemoryStream& buffer) {
    buffer.SetSize(bytes.size());
    buffer.SetPosition(0);
    if (!bytes.empty()) std::memcpy(buffer.Data(), bytes.data(), bytes.size());
}
} // namespace

void TCachedEntries::Read(std::int64_t n, TMemoryStream& buffer) const {
    for (const auto& [number, bytes] : FEntries)
        if (number == n) return CopyInto(bytes, buffer);
    FSource.Read(n, buffer);
    // The entry stored longest ago goes, even if it was just used: a hit does not move its entry
    // back.
    if (FEntries.size() >= FCapacity) FEntries.pop_front();
    FEntries.emplace_back(n,
                          std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size()));
}

void TCachedEntries::ReadForFrame(std::int64_t n, std::uint32_t frameCounter,
                                  TMemoryStream& buffer) const {
    if (FSource.PalettePerFrame())
        FSource.ReadForFrame(n, frameCounter, buffer);
    else
        Read(n, buffer);
}

} // namespace pelmora
