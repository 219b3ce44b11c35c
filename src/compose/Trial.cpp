/*
 * Lays tried frames over another source of entries: each read takes the tried entry n when there
 * is one, else entry FBase + n from below.
 */
#include "compose/Trial.h"

#include "core/base/Error.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace pelmora {

std::int32_t TOverlayEntries::Count() const {
    // With 100 entries below, a base of 90 and a last tried offset of 12, the count is max(10, 13)
    // = 13.
    const std::int64_t under = std::int64_t{FUnder.Count()} - FBase;
    const std::int64_t tried = FTried.empty() ? 0 : FTried.rbegin()->first + 1;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::max(under, tried), 0, INT32_MAX));
}

const std::vector<std::uint8_t>* TOverlayEntries::Tried(std::int64_t n) const {
    // An empty tried entry counts as none.
    const auto it = FTried.find(n);
    return it == FTried.end() || it->second.empty() ? nullptr : &it->second;
}

void TOverlayEntries::Read(std::int64_t n, TMemoryStream& buffer) const {
    ReadForFrame(n, 0, buffer);
}

void TOverlayEntries::ReadForFrame(std::int64_t n, std::uint32_t frameCounter,
                                   TMemoryStream& buffer) const {
    const std::vector<std::uint8_t>* tried = Tried(n);
    if (!tried) {
        FUnder.ReadForFrame(FBase + n, frameCounter, buffer);
        return;
    }
    buffer.SetPosition(0);
    try {
        buffer.SetSize(tried->size());
    } catch (const Error&) {
        // A failed resize leaves the buffer empty instead of throwing.
        buffer.SetSize(0);
        return;
    }
    std::memcpy(buffer.Data(), tried->data(), tried->size());
}

} // namespace pelmora
