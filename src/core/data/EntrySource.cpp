#include "core/data/EntrySource.h"

#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>

namespace pelmora {

std::optional<TEntryFrames> TEntrySource::Frames(std::int64_t n, TMemoryStream& scratch) const {
    Read(n, scratch);
    if (scratch.Size() < entry::kFrameOffsetsAt) return std::nullopt;
    const std::int32_t declared = le::I32(scratch.Data() + entry::kFrameCountAt);
    const std::int64_t room = entry::FrameTableRoom(static_cast<std::int64_t>(scratch.Size()));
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
