/*
 * Opens a packed container, indexes its entries by name hash and unpacks single entries on
 * request. The constructor checks the header, follows the chain of entry-table blocks and fills
 * FEntries; no entry's data is read at that point. Find and FindName look an entry up in that
 * index, and Read uses its offset and sizes to fill the caller's buffer: straight from the file,
 * through zlib, or through zlib and then BwtDecode. FFile stays open between calls, because Read
 * goes back to it for each entry.
 */
#include "core/packed/PackedFile.h"

#include "core/base/ByteCursor.h"
#include "core/base/Error.h"
#include "core/packed/Bwt.h"
#include "core/packed/Lookup3.h"
#include "core/packed/PackedLayout.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <vector>
#include <zlib.h>

namespace pelmora {

namespace {

// deflate cannot shrink data by more than about 1032 to 1, so a declared size beyond that
// (plus room for a tiny stream) cannot be honest and is refused before it is allocated.
constexpr std::int64_t kMaxInflateRatio = 1032;
constexpr std::int64_t kInflateSlack = 1024;

std::string HashText(std::uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIX64, hash);
    return text;
}

// Used once the header has been recognised and a later value contradicts the file; NotPacked is
// for a header this reader does not accept at all.
[[noreturn]] void Damaged(const std::string& shownName, const std::string& what) {
    throw Error(shownName + " is damaged (" + what + ")");
}

[[noreturn]] void NotPacked(const std::string& shownName, const std::string& what) {
    throw Error(shownName + " is not a packed container (" + what + ")");
}

// Gives exactly `count` bytes or throws: a short read is an error, and a failed allocation becomes
// an Error like the other failures. A count of 0 gives an empty vector without touching the file.
std::vector<std::uint8_t> ReadExactly(const TFileStream& file, std::int64_t offset,
                                      std::size_t count) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        throw Error(msg::OutOfMemory);
    }
    if (count > 0 && file.ReadAt(offset, bytes.data(), count) != static_cast<std::int64_t>(count))
        throw Error(msg::StreamReadError);
    return bytes;
}

} // namespace

TPackedFile::TPackedFile(const std::string& path, const std::string& shownName)
    : FShownName(shownName) {
    using namespace packed;
    FFile = std::make_unique<TFileStream>(path, shownName);
    FSize = FFile->Size();
    // Checked before the header is read, so that a tiny file is reported as no container rather
    // than as a stream read error.
    if (FSize < static_cast<std::int64_t>(kHeaderSize)) NotPacked(FShownName, "too short");
    const auto header = ReadExactly(*FFile, 0, kHeaderSize);
    if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        NotPacked(FShownName, "no MYP header");
    TByteCursor head(header);
    head.Skip(sizeof kMagic);
    FVersion = head.U32();
    if (head.U32() != kSignature) NotPacked(FShownName, "wrong signature");
    // Offset of the first block. 0 ends the chain, so a header with 0 here gives a valid container
    // without entries.
    std::int64_t block = head.I64();
    head.Skip(4); // the block capacity
    const std::int32_t fileCount = head.I32();
    if (FVersion != 4 && FVersion != 5)
        NotPacked(FShownName, "unsupported version " + std::to_string(FVersion));
    // The count only sizes the reservation below and is not compared with the slots found later.
    // Bounding it by the slots the file could hold keeps a false count from reserving huge memory.
    if (fileCount < 0 || fileCount > FSize / static_cast<std::int64_t>(kEntrySize))
        Damaged(FShownName, "file count " + std::to_string(fileCount) + " does not fit the file");
    FEntries.reserve(static_cast<std::size_t>(fileCount));

    // The bytes each block read so far covers (header and slots), by where it starts. Blocks
    // of a sound container never share a byte; letting them would read the same slots again
    // for every block, (size / 34)^2 / 2 reads for a chain that steps one slot at a time.
    std::map<std::int64_t, std::int64_t> covered;
    while (block != 0) {
        const std::string where = "block at " + std::to_string(block);
        if (block < static_cast<std::int64_t>(kHeaderSize) ||
            block > FSize - static_cast<std::int64_t>(kBlockHeaderSize))
            Damaged(FShownName, where + " lies outside the file");
        // An equal start has to be caught here, since the neighbour checks below look only at
        // blocks that start strictly after or before this one.
        if (covered.count(block)) Damaged(FShownName, "the block chain loops at " + where);
        const auto blockHeader = ReadExactly(*FFile, block, kBlockHeaderSize);
        TByteCursor blockHead(blockHeader);
        const std::int32_t count = blockHead.I32();
        const std::int64_t next = blockHead.I64();
        // Division rounds down, so only whole slots count: 88 bytes left after the block header
        // give 88 / 34 = 2 slots.
        const std::int64_t room = (FSize - block - static_cast<std::int64_t>(kBlockHeaderSize)) /
                                  static_cast<std::int64_t>(kEntrySize);
        if (count < 0 || count > room)
            Damaged(FShownName, where + " lists " + std::to_string(count) +
                                    " entries, more than the file holds");
        const std::int64_t end = block + static_cast<std::int64_t>(kBlockHeaderSize) +
                                 std::int64_t{count} * static_cast<std::int64_t>(kEntrySize);
        // The ranges in `covered` are disjoint, so checking the nearest one on each side is
        // enough. With 100 to 146 covered, a block at 140 fails the second test because 146 > 140,
        // while one at 146 merely touches and passes.
        auto after = covered.upper_bound(block);
        if (after != covered.end() && after->first < end)
            Damaged(FShownName, where + " overlaps the block at " + std::to_string(after->first));
        if (after != covered.begin() && std::prev(after)->second > block)
            Damaged(FShownName,
                    where + " overlaps the block at " + std::to_string(std::prev(after)->first));
        covered.emplace(block, end);
        const auto table = ReadExactly(*FFile, block + static_cast<std::int64_t>(kBlockHeaderSize),
                                       static_cast<std::size_t>(count) * kEntrySize);
        TByteCursor slots(table);
        for (std::int32_t i = 0; i < count; ++i) {
            // Record steps over the whole slot at once, so skipping an empty one after its first
            // field still leaves `slots` at the next.
            TByteCursor slot = slots.Record(kEntrySize);
            TPackedEntry e;
            e.Offset = slot.I64();
            if (e.Offset == 0) continue; // an empty slot
            e.HeaderLength = slot.I32();
            e.CompressedSize = slot.I32();
            e.DecompressedSize = slot.I32();
            e.Hash = slot.U64();
            e.Adler32 = slot.U32();
            e.Compression = slot.I16();
            // Each term is checked on its own, so the sum below cannot overflow.
            if (e.Offset < 0 || e.Offset > FSize || e.HeaderLength < 0 || e.CompressedSize < 0 ||
                e.DecompressedSize < 0 ||
                e.Offset + e.HeaderLength + std::int64_t{e.CompressedSize} > FSize)
                Damaged(FShownName,
                        "entry " + std::to_string(i) + " of " + where + " lies outside the file");
            // When a hash occurs twice, the first slot in chain order wins and later ones are
            // dropped.
            FEntries.try_emplace(e.Hash, e);
        }
        block = next;
    }
}

TPackedFile::~TPackedFile() = default;

// The pointer leads into FEntries, so it must not be used after this object is gone.
const TPackedEntry* TPackedFile::Find(std::uint64_t hash) const {
    const auto it = FEntries.find(hash);
    return it == FEntries.end() ? nullptr : &it->second;
}

// PackedNameHash lowers ASCII letters first, so the case of those letters in `name` does not
// matter.
const TPackedEntry* TPackedFile::FindName(std::string_view name) const {
    return Find(PackedNameHash(name));
}

// Empties the buffer before any check, and the failures thrown after it has been filled empty it
// again, so a refused entry leaves no partial data behind.
void TPackedFile::Read(const TPackedEntry& entry, TMemoryStream& buffer, std::int64_t limit) const {
    buffer.SetSize(0);
    buffer.SetPosition(0);
    const std::string which = "entry " + HashText(entry.Hash);
    // Both sizes are asked about: a stored entry costs its compressed size, any other its
    // decompressed one, and the BWT stage never yields more than zlib gave it.
    const std::int32_t costs = std::max(entry.CompressedSize, entry.DecompressedSize);
    if (costs > limit)
        throw Error(FShownName + " " + which + " holds " + std::to_string(costs) +
                    " bytes, more than the " + std::to_string(limit) + " an entry here may take");
    if (entry.Compression == packed::kStored) {
        if (entry.CompressedSize != entry.DecompressedSize)
            Damaged(FShownName, which + " is stored but its two sizes differ");
        buffer.SetSize(static_cast<std::size_t>(entry.CompressedSize));
        if (entry.CompressedSize > 0 &&
            FFile->ReadAt(entry.DataOffset(), buffer.Data(), buffer.Size()) !=
                static_cast<std::int64_t>(buffer.Size())) {
            buffer.SetSize(0);
            throw Error(msg::StreamReadError);
        }
        return;
    }
    if (entry.Compression != packed::kZlib && entry.Compression != packed::kZlibBwt)
        throw Error(FShownName + " uses an unsupported compression (" +
                    std::to_string(entry.Compression) + ") for " + which);
    // Computed in 64 bits, as the product can exceed 32. An entry of 10 compressed bytes may
    // declare at most 10 * 1032 + 1024 = 11344.
    if (entry.DecompressedSize >
        std::int64_t{entry.CompressedSize} * kMaxInflateRatio + kInflateSlack)
        Damaged(FShownName, which + " declares more decompressed bytes than zlib can give");
    const auto compressed =
        ReadExactly(*FFile, entry.DataOffset(), static_cast<std::size_t>(entry.CompressedSize));
    buffer.SetSize(static_cast<std::size_t>(entry.DecompressedSize));
    std::uint8_t spare = 0; // zlib wants somewhere to write even when nothing is expected
    // Goes in as the room in the buffer and comes back as the bytes written, which is why it is
    // compared with the declared size afterwards.
    uLongf produced = static_cast<uLongf>(entry.DecompressedSize);
    uLong consumed = static_cast<uLong>(compressed.size());
    const int result = uncompress2(buffer.Size() > 0 ? buffer.Data() : &spare, &produced,
                                   compressed.empty() ? &spare : compressed.data(), &consumed);
    if (result != Z_OK || produced != static_cast<uLongf>(entry.DecompressedSize)) {
        buffer.SetSize(0);
        // zlib reports output that outgrows the buffer this way; a stream that is cut short gives
        // Z_DATA_ERROR instead and ends at the last message.
        if (result == Z_BUF_ERROR)
            Damaged(FShownName, which + " decompresses to more than its declared " +
                                    std::to_string(entry.DecompressedSize) + " bytes");
        if (result == Z_OK)
            Damaged(FShownName, which + " decompresses to " + std::to_string(produced) +
                                    " bytes, not its declared " +
                                    std::to_string(entry.DecompressedSize));
        Damaged(FShownName, which + " is not valid zlib data");
    }
    if (entry.Compression == packed::kZlibBwt) {
        // The declared size is zlib's output; the stage after it yields its own length.
        std::vector<std::uint8_t> decoded;
        // Decoded into a separate vector because the buffer is the input. The result is at least
        // 1028 bytes shorter than that input (4 header bytes and the 1024-byte count table), so
        // 2028 bytes from zlib yield at most 1000 and `limit` still holds.
        const bool ok = BwtDecode(buffer.Data(), buffer.Size(), decoded);
        buffer.SetSize(0);
        if (!ok) Damaged(FShownName, which + " is not valid BWT data");
        buffer.SetSize(decoded.size());
        // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
        if (!decoded.empty()) std::memcpy(buffer.Data(), decoded.data(), decoded.size());
    }
}

} // namespace pelmora
