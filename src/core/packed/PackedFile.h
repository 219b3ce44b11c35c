#pragma once

#include "core/base/Files.h"
#include "core/base/MemoryStream.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pelmora {

// One entry of a packed container, as its block table lists it (layout in PackedLayout.h).
struct TPackedEntry {
    std::int64_t Offset = 0;       // where the entry's header starts
    std::int32_t HeaderLength = 0; // bytes of that header; the data follows it
    std::int32_t CompressedSize = 0;
    std::int32_t DecompressedSize = 0;
    std::uint64_t Hash = 0;
    std::uint32_t Adler32 = 0; // as stored; not checked (see Read)
    std::int16_t Compression = 0;

    std::int64_t DataOffset() const { return Offset + HeaderLength; }
};

// A packed container ("MYP" file, .uop) held open read-only for the object's life. Opening
// walks the block chain once and keeps the table of entries; Read fetches one entry's bytes.
//
// Every failure is a pelmora::Error whose message begins with the container's shown name.
class TPackedFile {
public:
    using TEntries = std::unordered_map<std::uint64_t, TPackedEntry>;

    // Opens the container at `path`; `shownName` names it in messages. Fails with "Cannot open
    // file <shownName>", or "<shownName> is not a packed container (...)" for a wrong magic,
    // signature or version, or "<shownName> is damaged (...)" when a block or an entry lies
    // (partly) outside the file, a count is negative or larger than the file could hold, the
    // block chain comes back to a block already read, or a block shares bytes with another
    // (so opening reads each slot of the file at most once). Nothing is allocated from a count or
    // size before it has been checked against the file's size. When two entries share a hash the
    // first in chain order is kept.
    TPackedFile(const std::string& path, const std::string& shownName);
    ~TPackedFile();
    TPackedFile(const TPackedFile&) = delete;
    TPackedFile& operator=(const TPackedFile&) = delete;

    const std::string& ShownName() const { return FShownName; }
    std::uint32_t Version() const { return FVersion; }
    // The container file, whatever name reaches it.
    TFileId Id() const { return FFile->Id(); }
    // The entries in use (empty slots left out), by name hash.
    const TEntries& Entries() const { return FEntries; }

    // The entry of that hash, or of that name (hashed as PackedNameHash does, so in any letter
    // case); nullptr when there is none. Never fails.
    const TPackedEntry* Find(std::uint64_t hash) const;
    const TPackedEntry* FindName(std::string_view name) const;

    // Replaces the buffer's contents with the entry's data, decompressed (compression 1: zlib;
    // 3: zlib, then the stage in Bwt.h, so the result's size is that stage's, not the declared
    // one); the read position goes to 0. Fails, leaving the buffer empty, with "<shownName>
    // uses an unsupported compression (<n>) for entry <hash>", "<shownName> is damaged (...)"
    // when zlib rejects the data or yields a size other than the declared decompressed size,
    // the stage after zlib is damaged (or a stored entry's two sizes differ), "Stream read error"
    // when the file yields fewer bytes than the table promised, or the memory stream's
    // out-of-memory message. The Adler-32 field is not checked: the data is already guarded by
    // zlib's own checksum and the sizes.
    //
    // `limit` caps what the entry may cost: an entry whose declared size (stored or inflated)
    // is larger fails before anything is allocated for it, with "<shownName> entry <hash>
    // holds <n> bytes, more than the <limit> an entry here may take".
    void Read(const TPackedEntry& entry, TMemoryStream& buffer,
              std::int64_t limit = INT32_MAX) const;

private:
    std::string FShownName;
    std::unique_ptr<TFileStream> FFile;
    std::int64_t FSize = 0;
    std::uint32_t FVersion = 0;
    TEntries FEntries;
};

} // namespace pelmora
