#include "import/PatchedCopy.h"

#include "core/base/Error.h"
#include "core/base/LittleEndian.h"
#include "core/data/EntryLayout.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace pelmora {

namespace {

TFileId IdOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Writes `count` bytes at `at` of a file being made.
void WriteAt(TSafeFile& file, const std::uint8_t* bytes, std::size_t count, off_t at) {
    while (count > 0) {
        const ssize_t n = pwrite(file.Handle(), bytes, count, at);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            throw Error(msg::StreamWriteError);
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        at += n;
    }
}

// Writes the pieces one after the other from `at`, as few calls as the system allows.
void WriteGatherAt(TSafeFile& file, std::vector<iovec>& pieces, off_t at) {
    std::size_t first = 0;
    while (first < pieces.size() && pieces[first].iov_len == 0)
        ++first;
    while (first < pieces.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
        ssize_t n = pwritev(file.Handle(), pieces.data() + first, count, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(msg::StreamWriteError);
        at += n;
        // Skips what was written: whole pieces, then the written part of a cut one.
        while (n > 0 && first < pieces.size()) {
            const auto done =
                std::min<std::size_t>(static_cast<std::size_t>(n), pieces[first].iov_len);
            pieces[first].iov_base = static_cast<std::uint8_t*>(pieces[first].iov_base) + done;
            pieces[first].iov_len -= done;
            n -= static_cast<ssize_t>(done);
            if (pieces[first].iov_len == 0) ++first;
        }
        while (first < pieces.size() && pieces[first].iov_len == 0)
            ++first;
    }
}

struct TSource {
    int Handle = -1;
    std::int64_t Size = 0;
    TFileId Id;
    explicit TSource(const std::string& path) {
        Handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (Handle < 0 || fstat(Handle, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (Handle >= 0) close(Handle);
            throw Error(msg::CannotOpenFile(path));
        }
        Size = st.st_size;
        Id = IdOf(st);
    }
    ~TSource() { close(Handle); }
    TSource(const TSource&) = delete;
    TSource& operator=(const TSource&) = delete;
};

// The original's identity joins the files never written, so no name (a link, the same folder
// given twice) can make the copy overwrite it.
TFileSet WithOriginal(const TFileSet& keep, const TSource& source) {
    TFileSet all = keep;
    all.Add(source.Id);
    return all;
}

// Fills `to` (empty) with the source's bytes; returns how.
std::string CopyInto(const TSource& from, TSafeFile& to) {
    if (from.Size == 0) return "read/write";
    if (ioctl(to.Handle(), FICLONE, from.Handle) == 0) return "reflink";
    off_t in = 0, out = 0;
    bool kernel = true;
    while (in < from.Size) {
        const ssize_t n = copy_file_range(from.Handle, &in, to.Handle(), &out,
                                          static_cast<std::size_t>(from.Size - in), 0);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || in > 0) throw Error(msg::StreamReadError);
        kernel = false; // not offered here (another file system, an old kernel)
        break;
    }
    if (kernel) return "copy_file_range";
    std::vector<std::uint8_t> buffer(1 << 20);
    for (off_t at = 0; at < from.Size;) {
        const ssize_t n = pread(from.Handle, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(msg::StreamReadError);
        WriteAt(to, buffer.data(), static_cast<std::size_t>(n), at);
        at += n;
    }
    return "read/write";
}

// The data copy a pair already in place reads from, when both its files are there: the new
// data copy starts as it, so the old index still finds every entry it points at in the new
// data file, and the pair is whole at every step of the swap.
void EarlierCopy(const TPatchedPair& pair, std::optional<TSource>& copy) {
    if (!IsRegularFile(pair.IndexCopy) || !IsRegularFile(pair.DataCopy)) return;
    try {
        copy.emplace(pair.DataCopy);
    } catch (const Error&) {
        copy.reset();
    }
}

// Forces the folder's new names to the disk; a folder that cannot be opened has nothing to add.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

} // namespace

std::string CopyWholeFile(const std::string& from, const std::string& to, const TFileSet& keep) {
    const TSource source(from);
    TSafeFile copy(to, to, WithOriginal(keep, source));
    const std::string how = CopyInto(source, copy);
    copy.Commit();
    return how;
}

void WritePatchedPair(const TPatchedPair& pair, const TNewEntries& entries, const TFileSet& keep) {
    using entry::kIndexRecordSize;
    std::vector<std::uint8_t> index;
    TFileSet never = keep;
    if (pair.Index) {
        // Read through the handle its identity came from, so no other file can take its place
        // between the two.
        const TSource source(*pair.Index);
        never.Add(source.Id);
        index.resize(static_cast<std::size_t>(source.Size));
        for (std::size_t at = 0; at < index.size();) {
            const ssize_t n =
                pread(source.Handle, index.data() + at, index.size() - at, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw Error(msg::StreamReadError);
            at += static_cast<std::size_t>(n);
        }
    }
    std::optional<TSource> data;
    if (pair.Data) {
        data.emplace(*pair.Data);
        never.Add(data->Id);
    }
    // Every target is checked before anything is written.
    TSafeFile dataCopy(pair.DataCopy, pair.DataCopy, never);
    TSafeFile indexCopy(pair.IndexCopy, pair.IndexCopy, never);
    std::optional<TSafeFile> after;
    if (pair.After) after.emplace(pair.After->Path, pair.After->Path, never);

    std::optional<TSource> earlier;
    std::int64_t end = 0;
    EarlierCopy(pair, earlier);
    if (const TSource* base = earlier ? &*earlier : data ? &*data : nullptr) {
        CopyInto(*base, dataCopy);
        end = base->Size;
    }
    earlier.reset();

    // The new entries go after the copy in one gathered write per batch, not one call each.
    std::vector<iovec> pieces;
    const off_t appendAt = static_cast<off_t>(end);
    for (const auto& [number, bytes] : entries) {
        if (end + static_cast<std::int64_t>(bytes.size()) > INT32_MAX)
            throw Error(pair.DataCopy + " would grow past 2 GiB, where the index's 32-bit "
                                        "positions end");
        const std::size_t need = static_cast<std::size_t>(number + 1) * kIndexRecordSize;
        if (index.size() < need) {
            // A part of a record at the index's end (which readers ignore) becomes a whole one.
            const std::size_t from = index.size() / kIndexRecordSize * kIndexRecordSize;
            index.resize(need);
            for (std::size_t at = from; at < need; at += kIndexRecordSize) {
                le::PutU32(index.data() + at, 0xFFFFFFFFu);
                le::PutU32(index.data() + at + 4, 0xFFFFFFFFu);
                le::PutU32(index.data() + at + 8, 0);
            }
        }
        pieces.push_back({const_cast<std::uint8_t*>(bytes.data()), bytes.size()});
        std::uint8_t* record = index.data() + static_cast<std::size_t>(number) * kIndexRecordSize;
        le::PutU32(record, static_cast<std::uint32_t>(end));
        le::PutU32(record + 4, static_cast<std::uint32_t>(bytes.size()));
        le::PutU32(record + 8, 0);
        end += static_cast<std::int64_t>(bytes.size());
    }
    WriteGatherAt(dataCopy, pieces, appendAt);
    indexCopy.Write(index.data(), index.size());
    if (after) after->Write(pair.After->Text.data(), pair.After->Text.size());

    // Everything is on the disk before the first name changes. The data file goes first: it
    // only adds to what the old index reads, so a failure or a kill before the index is in
    // place leaves the old pair drawing as it did.
    dataCopy.Sync();
    indexCopy.Sync();
    if (after) after->Sync();
    dataCopy.Commit();
    indexCopy.Commit();
    if (after) after->Commit();
    SyncFolderOf(pair.IndexCopy);
}

} // namespace pelmora
