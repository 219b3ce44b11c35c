/*
 * Folds a counted run of fixed-size records into a map in file order, so that order settles what
 * an action listed more than once ends with.
 */
#include "core/data/AnimSequence.h"

#include "core/base/ByteCursor.h"

#include <algorithm>

namespace pelmora {

namespace {
constexpr std::size_t kCountAt = 52;
constexpr std::size_t kRecordSize = 72;
} // namespace

std::map<std::int32_t, std::int32_t> ReadAnimSequence(const std::uint8_t* data, std::size_t size) {
    std::map<std::int32_t, std::int32_t> replaced;
    TByteCursor in(data, size);
    in.Seek(kCountAt);
    const std::int32_t count = in.I32();
    if (in.Failed() || count <= 0 || count == 48 || count == 68) return replaced;
    // Capped by the whole records that remain, so a Count of 5 with 200 bytes left gives 200 / 72
    // = 2 rounds; the test above has already kept negatives out of this unsigned comparison.
    const std::uint64_t records = std::min<std::uint64_t>(count, in.Left() / kRecordSize);
    for (std::uint64_t r = 0; r < records; ++r) {
        TByteCursor record = in.Record(kRecordSize);
        const std::int32_t oldAction = record.I32();
        const std::uint32_t frames = record.U32();
        const std::int32_t newAction = record.I32();
        // As the game reads them, a later record for an action overrides an earlier one.
        if (frames == 0)
            replaced.insert_or_assign(oldAction, newAction);
        else
            replaced.erase(oldAction);
    }
    return replaced;
}

} // namespace pelmora
