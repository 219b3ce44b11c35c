#include "core/data/Resource.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>
#include <climits>
#include <new>

namespace pelmora {

TResource::TResource(const std::string& dataFileName, const std::string& indexFileName,
                     const std::string& dir) {
    FDataFile = std::make_unique<TFileStream>(InDir(dir, dataFileName), dataFileName);
    const TFileStream index(InDir(dir, indexFileName), indexFileName);
    FIndexId = index.Id();
    // The size is checked before the one buffer the index is read into is allocated.
    const std::size_t size = index.WholeSize();
    if (size / entry::kIndexRecordSize > static_cast<std::size_t>(INT32_MAX))
        throw Error(msg::OutOfMemory);
    // Left unfilled: the read overwrites every byte, and filling a client's index first
    // costs as much as reading it.
    FIndex.reset(new (std::nothrow) std::uint8_t[size]);
    if (!FIndex && size > 0) throw Error(msg::OutOfMemory);
    FCount = static_cast<std::int32_t>(size / entry::kIndexRecordSize);
    // Read a piece at a time, each piece's entries measured for Reach while they are still in
    // the cache: a second pass over a client's index costs about as much as reading it.
    constexpr std::size_t kPiece = entry::kIndexRecordSize * 5461;
    std::int32_t measured = 0;
    for (std::size_t at = 0; at < size; at += kPiece) {
        const std::size_t count = std::min(kPiece, size - at);
        if (index.ReadAt(static_cast<std::int64_t>(at), FIndex.get() + at, count) !=
            static_cast<std::int64_t>(count))
            throw Error(msg::StreamReadError);
        const auto complete = static_cast<std::int32_t>(std::min<std::size_t>(
            (at + count) / entry::kIndexRecordSize, static_cast<std::size_t>(FCount)));
        for (; measured < complete; ++measured) {
            const TIndexEntry e = Entry(measured);
            if (e.Length > 0 && e.Start >= 0)
                FReach = std::max(FReach, std::int64_t{e.Start} + e.Length);
        }
    }
}

TIndexEntry TResource::Entry(std::int32_t index) const {
    const std::uint8_t* p =
        FIndex.get() + entry::kIndexRecordSize * static_cast<std::size_t>(index);
    return {le::I32(p), le::I32(p + 4), le::I32(p + 8)};
}

std::optional<std::string> ShortDataProblem(const TResource& resource, const std::string& name) {
    const std::int64_t size = resource.DataFile().Size();
    const std::int64_t reach = resource.Reach();
    if (size >= reach) return std::nullopt;
    return name + " is damaged: " + std::to_string(size) + " bytes where its index expects " +
           std::to_string(reach);
}

void ReadEntry(TMemoryStream& buffer, const TResource& resource, std::int32_t index) {
    if (index < 0 || index >= resource.Count()) return;
    const TIndexEntry entry = resource.Entry(index);
    if (entry.Length <= 0) return;
    if (entry.Length > kMaxEntryLength || entry.Length > resource.DataFile().Size()) return;
    try {
        buffer.SetSize(static_cast<std::size_t>(entry.Length));
    } catch (const Error&) {
        return;
    }
    // A failed or short read leaves the rest of the buffer as the resize made it.
    resource.DataFile().ReadAt(entry.Start, buffer.Data(), static_cast<std::size_t>(entry.Length));
}

} // namespace pelmora
