#include "core/data/Resource.h"

#include "core/base/Error.h"
#include "core/data/EntryLayout.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace pelmora {

namespace {
// Entries per piece: a piece is 48 KB, read with one call and small beside what reading a
// few animation entries costs.
constexpr std::size_t kPieceEntries = 4096;
constexpr std::size_t kPieceBytes = kPieceEntries * entry::kIndexRecordSize;

std::size_t PieceCount(std::int32_t entries) {
    return (static_cast<std::size_t>(entries) + kPieceEntries - 1) / kPieceEntries;
}

// The farthest Start + Length of the present entries among the whole records of `index`.
std::int64_t ReachOf(TByteCursor index, std::int64_t reach) {
    // Without a branch: present and absent entries alternate unpredictably in a client's
    // index, and a mispredicted jump per entry costs more than the rest of the loop.
    for (std::uint64_t i = index.Left() / entry::kIndexRecordSize; i > 0; --i) {
        const auto [start, length, info] = ReadIndexEntry(index);
        const std::int64_t end = ((length > 0) & (start >= 0)) ? std::int64_t{start} + length : 0;
        reach = std::max(reach, end);
    }
    return reach;
}
} // namespace

TResource::TResource(const std::string& dataFileName, const std::string& indexFileName,
                     const std::string& dir) {
    FDataFile = std::make_unique<TFileStream>(InDir(dir, dataFileName), dataFileName);
    FIndex = std::make_unique<TFileStream>(InDir(dir, indexFileName), indexFileName);
    const std::size_t size = FIndex->WholeSize();
    if (size / entry::kIndexRecordSize > static_cast<std::size_t>(INT32_MAX))
        throw Error(msg::OutOfMemory);
    FCount = static_cast<std::int32_t>(size / entry::kIndexRecordSize);
    FPieces = std::make_unique<std::atomic<std::uint8_t*>[]>(PieceCount(FCount));
}

std::int64_t TResource::Reach() const {
    std::call_once(FReachMeasured, [this] {
        // Every entry passes through one buffer that stays in the cache, where reading the
        // index whole would fault in fresh memory for all of it.
        const std::size_t size = static_cast<std::size_t>(FCount) * entry::kIndexRecordSize;
        std::vector<std::uint8_t> buffer(std::min(kPieceBytes, size));
        for (std::size_t at = 0; at < size; at += kPieceBytes) {
            const std::size_t wanted = std::min(kPieceBytes, size - at);
            const std::int64_t read =
                FIndex->ReadAt(static_cast<std::int64_t>(at), buffer.data(), wanted);
            if (read <= 0) break;
            const auto got = static_cast<std::size_t>(read);
            FReach = ReachOf(TByteCursor(buffer.data(), got), FReach);
            if (got < wanted) break;
        }
    });
    return FReach;
}

TResource::~TResource() {
    for (std::size_t i = 0; i < PieceCount(FCount); ++i)
        delete[] FPieces[i].load(std::memory_order_relaxed);
}

const std::uint8_t* TResource::Piece(std::size_t piece) const {
    if (const std::uint8_t* bytes = FPieces[piece].load(std::memory_order_acquire)) return bytes;
    const std::lock_guard lock(FReading);
    if (const std::uint8_t* bytes = FPieces[piece].load(std::memory_order_relaxed)) return bytes;
    const std::size_t first = piece * kPieceEntries;
    const std::size_t entries = std::min(kPieceEntries, static_cast<std::size_t>(FCount) - first);
    const std::size_t count = entries * entry::kIndexRecordSize;
    auto bytes = std::make_unique<std::uint8_t[]>(count);
    const std::int64_t read = FIndex->ReadAt(
        static_cast<std::int64_t>(first * entry::kIndexRecordSize), bytes.get(), count);
    // The entries the index no longer yields whole read as absent.
    const std::size_t got = read > 0 ? static_cast<std::size_t>(read) / entry::kIndexRecordSize *
                                           entry::kIndexRecordSize
                                     : 0;
    std::fill(bytes.get() + got, bytes.get() + count, std::uint8_t{0xFF});
    FPieces[piece].store(bytes.get(), std::memory_order_release);
    return bytes.release();
}

TIndexEntry TResource::Entry(std::int32_t index) const {
    const auto i = static_cast<std::size_t>(index);
    const std::size_t first = i / kPieceEntries * kPieceEntries;
    const std::size_t entries = std::min(kPieceEntries, static_cast<std::size_t>(FCount) - first);
    TByteCursor piece(Piece(i / kPieceEntries), entries * entry::kIndexRecordSize);
    piece.Seek(entry::kIndexRecordSize * (i % kPieceEntries));
    return ReadIndexEntry(piece);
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
