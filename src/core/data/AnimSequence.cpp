#include "core/data/AnimSequence.h"

#include "core/base/LittleEndian.h"

namespace pelmora {

namespace {
constexpr std::size_t kCountAt = 52;
constexpr std::size_t kRecordsAt = 56;
constexpr std::size_t kRecordSize = 72;
} // namespace

std::map<std::int32_t, std::int32_t> ReadAnimSequence(const std::uint8_t* data, std::size_t size) {
    std::map<std::int32_t, std::int32_t> replaced;
    if (size < kRecordsAt) return replaced;
    const std::int32_t count = le::I32(data + kCountAt);
    if (count <= 0 || count == 48 || count == 68) return replaced;
    const std::size_t fit = (size - kRecordsAt) / kRecordSize;
    const std::size_t records = std::min(static_cast<std::size_t>(count), fit);
    for (std::size_t r = 0; r < records; ++r) {
        const std::uint8_t* p = data + kRecordsAt + kRecordSize * r;
        // As the game reads them, a later record for an action overrides an earlier one.
        if (le::U32(p + 4) == 0)
            replaced.insert_or_assign(le::I32(p), le::I32(p + 8));
        else
            replaced.erase(le::I32(p));
    }
    return replaced;
}

} // namespace pelmora
