#pragma once

#include "core/base/ByteCursor.h"
#include "core/base/Files.h"
#include "core/base/MemoryStream.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// Index file: 12-byte entries, no header; entry i starts at byte 12 * i and a trailing part of
// fewer than 12 bytes is ignored.
//
//   offset 0  int32  Start   byte position in the data file
//   offset 4  int32  Length  bytes of the entry; 0 or negative: absent
//   offset 8  int32  Info    not read
struct TIndexEntry {
    std::int32_t Start = 0;
    std::int32_t Length = 0;
    std::int32_t Info = 0;
};
// Reads one index record at the cursor; past the end, zeros and the cursor failed.
inline TIndexEntry ReadIndexEntry(TByteCursor& in) {
    TIndexEntry e;
    e.Start = in.I32();
    e.Length = in.I32();
    e.Info = in.I32();
    return e;
}

// The longest entry ReadEntry copies. An entry of the game holds at most a few hundred
// kilobytes (a people block's frames); a Length far beyond that comes from a damaged index,
// and reading it would cost its size in memory and time on every redraw.
inline constexpr std::int32_t kMaxEntryLength = 16 << 20;

// One index file and its data file, both open read-only for the object's life. The index is
// read a piece at a time, each piece when one of its entries is first asked for: drawing a view
// from a client's 6 MB anim.idx touches a few pieces of it, and fresh memory for the whole index
// would cost a start more than all its other reading. Entries may be asked for from several
// threads at once.
class TResource {
public:
    // Opens the data file first, then the index; reads neither. The names are opened as given
    // and shown in the messages: "Cannot open file %s" (also for anything but a regular file),
    // or "Out of memory while expanding memory stream" for an index with more entries than a
    // 32-bit count.
    TResource(const std::string& dataFileName, const std::string& indexFileName,
              const std::string& dir = {});
    ~TResource();
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    std::int32_t Count() const { return FCount; }
    // Entry `index` (0 <= index < Count(), not checked). Never fails: an entry the index no
    // longer yields (the file cut short since it was opened) is absent, all fields -1.
    TIndexEntry Entry(std::int32_t index) const;
    // How far into the data file the index's entries reach: the largest Start + Length of an
    // entry with a Length above 0 and a Start of 0 or more (0 for an index without one).
    // Measured at the first call (safe from several threads) by reading the whole index once
    // through one small buffer, as far as it then yields. Never fails.
    std::int64_t Reach() const;
    const TFileStream& DataFile() const { return *FDataFile; }
    // The index file's identity (DataFile().Id() is the data file's).
    TFileId IndexId() const { return FIndex->Id(); }

private:
    const std::uint8_t* Piece(std::size_t piece) const;

    std::unique_ptr<TFileStream> FDataFile;
    std::unique_ptr<TFileStream> FIndex;
    std::int32_t FCount = 0;
    mutable std::int64_t FReach = 0;
    mutable std::once_flag FReachMeasured;
    // Each piece's bytes once read (owned, released with the resource); null until then.
    std::unique_ptr<std::atomic<std::uint8_t*>[]> FPieces;
    mutable std::mutex FReading;
};

// Copies entry `index` of `resource` into `buffer`. Never fails and gives no sign: an index
// outside the table or an absent entry leaves the buffer exactly as it was; otherwise the
// buffer holds Length bytes afterwards. An entry longer than the data file could supply or
// than kMaxEntryLength (a damaged index) counts as a failed resize and also leaves the buffer
// alone.
void ReadEntry(TMemoryStream& buffer, const TResource& resource, std::int32_t index);

// "<name> is damaged: <size> bytes where its index expects <reach>" when the resource's data
// file is shorter than its index reaches, else nothing. `name` is the data file's name as
// shown. Never fails.
std::optional<std::string> ShortDataProblem(const TResource& resource, const std::string& name);

} // namespace pelmora
