/*
 * Works out an entry's frame counts from its stored bytes, for sources that do not override this,
 * and supplies one shared source without entries.
 */
#include "core/data/EntrySource.h"

#include "core/base/ByteCursor.h"
#include "core/data/EntryLayout.h"

#include <algorithm>

namespace pelmora {

std::optional<TEntryFrames> TEntrySource::Frames(std::int64_t n, TMemoryStream& scratch) const {
    Read(n, scratch);
    TByteCursor in(scratch.Data(), scratch.Size());
    in.Seek(entry::kFrameCountAt);
    const std::int32_t declared = in.I32();
    if (in.Failed()) return std::nullopt;
    const std::int64_t room = entry::FrameTableRoom(static_cast<std::int64_t>(scratch.Size()));
    // With 536 bytes the table has room for (536 - 516) / 4 = 5 offsets: a declared 9 gives 9 and
    // 5, a declared -1 gives -1 and 0.
    return TEntryFrames{declared,
                        static_cast<std::int32_t>(std::clamp<std::int64_t>(declared, 0, room))};
}

namespace {
class TNoEntries final : public TEntrySource {
public:
    std::int32_t Count() const override { return 0; }
    void Read(std::int64_t, TMemoryStream& buffer) const override { buffer.SetSize(0); }
};
} // namespace

const TEntrySource& NoEntries() {
    static const TNoEntries none;
    return none;
}

} // namespace pelmora
