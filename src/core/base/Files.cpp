#include "core/base/Files.h"

#include "core/base/Error.h"
#include "core/text/Windows1252.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace pelmora {

std::string InDir(const std::string& dir, const std::string& name) {
    if (dir.empty() || (!name.empty() && name.front() == '/')) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
struct DirCloser {
    DIR* d;
    ~DirCloser() {
        if (d) ::closedir(d);
    }
};

TFileId IdOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A short name for a temporary beside the target: a long target name plus a suffix could pass
// the file system's limit on one name.
std::string TempName() {
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t r = 0;
    if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r))
        r = static_cast<std::uint32_t>(::getpid()) * 2654435761u;
    r ^= counter.fetch_add(0x9E3779B9u);
    char name[24];
    std::snprintf(name, sizeof name, ".pelmora-%08x", r);
    return name;
}

// A file opened with O_TMPFILE gets its name through its /proc/self/fd entry; without /proc it
// could never be named, so the named temporary serves instead.
bool CanNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

constexpr int kNameAttempts = 100;
} // namespace

std::optional<std::string> FindFileAnyCase(const std::string& dir, const std::string& name) {
    return TFolderNames(dir).Find(name);
}

TFolderNames& TFolderNames::operator=(const TFolderNames& other) {
    if (this == &other) return *this;
    const std::lock_guard lock(FLock);
    FDir = other.FDir;
    FListed.reset();
    FNames.clear();
    return *this;
}

std::optional<std::string> TFolderNames::Find(const std::string& name) const {
    if (IsRegularFile(InDir(FDir, name))) return name;
    // Only a plain name is looked up by case; a name with folders in it must match exactly.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    const std::string folder = FDir.empty() ? "." : FDir;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::nullopt;
    const TStamp stamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                       static_cast<std::int64_t>(st.st_mtim.tv_sec),
                       static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    std::vector<std::string> candidates;
    {
        const std::lock_guard lock(FLock);
        if (FListed != stamp) {
            FNames.clear();
            FListed.reset();
            DirCloser listing{::opendir(folder.c_str())};
            if (!listing.d) return std::nullopt;
            while (const dirent* e = ::readdir(listing.d))
                FNames.emplace_back(e->d_name);
            // A folder's time is kept to a clock tick: one changed within the last second
            // might change again without a newer time, and is listed anew every time.
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            if (now.tv_sec - stamp.Seconds > 1) FListed = stamp;
        }
        for (const std::string& entry : FNames)
            if (SameIgnoringCase(name, entry)) candidates.push_back(entry);
    }
    // Several candidates: take the smallest name, so the choice never depends on the order in
    // which the folder lists them.
    std::sort(candidates.begin(), candidates.end());
    for (const std::string& candidate : candidates)
        if (IsRegularFile(InDir(FDir, candidate))) return candidate;
    return std::nullopt;
}

void TFileSet::Add(TFileId id) {
    FIds.emplace(id.Device, id.Inode);
}

void TFileSet::Add(const TFileSet& files) {
    FIds.insert(files.FIds.begin(), files.FIds.end());
}

void TFileSet::AddFile(const std::string& path) {
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) Add(IdOf(st));
}

bool TFileSet::Contains(TFileId id) const {
    return FIds.count({id.Device, id.Inode}) > 0;
}

TFileStream::TFileStream(const std::string& path, const std::string& shownName) {
    struct stat st {};
    // A look before opening, so that no device is ever opened (opening one may act on it);
    // the check after opening holds against a swap in between.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throw Error(msg::CannotOpenFile(shownName));
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; it changes nothing
    // for the regular file that is kept.
    FHandle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (FHandle < 0) throw Error(msg::CannotOpenFile(shownName));
    if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        throw Error(msg::CannotOpenFile(shownName));
    }
    FId = IdOf(st);
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TFileStream::Size() const {
    struct stat st {};
    if (::fstat(FHandle, &st) != 0) return 0;
    return st.st_size;
}

std::int64_t TFileStream::ReadAt(std::int64_t offset, void* destination, std::size_t count) const {
    if (offset < 0) return -1;
    std::size_t done = 0;
    auto* out = static_cast<std::uint8_t*>(destination);
    while (done < count) {
        const ssize_t n = ::pread(FHandle, out + done, count - done,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

std::size_t TFileStream::WholeSize() const {
    const std::int64_t size = Size();
    if (size < 0 || static_cast<std::uint64_t>(size) > std::vector<std::uint8_t>().max_size())
        throw Error(msg::OutOfMemory);
    return static_cast<std::size_t>(size);
}

void TFileStream::ReadStart(void* destination, std::size_t count) const {
    if (ReadAt(0, destination, count) != static_cast<std::int64_t>(count))
        throw Error(msg::StreamReadError);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& shownName) {
    const TFileStream file(path, shownName);
    const std::size_t size = file.WholeSize();
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(size);
    } catch (const std::exception&) {
        throw Error(msg::OutOfMemory);
    }
    file.ReadStart(bytes.data(), size);
    return bytes;
}

TFileBytes ReadWholeFileBytes(const std::string& path, const std::string& shownName) {
    const TFileStream file(path, shownName);
    TFileBytes bytes;
    bytes.Size = file.WholeSize();
    // new[] of a scalar type leaves the bytes as they are: the read fills them.
    bytes.Data.reset(new (std::nothrow) std::uint8_t[std::max<std::size_t>(bytes.Size, 1)]);
    if (!bytes.Data) throw Error(msg::OutOfMemory);
    file.ReadStart(bytes.Data.get(), bytes.Size);
    return bytes;
}

namespace {
// A target of TSafeFile as it will be written: the file it names (through a link, the link's
// destination), split into its folder and its name, and its permission bits when it exists.
struct TResolvedTarget {
    std::string Folder;
    std::string Name;
    std::optional<mode_t> Mode;
};

TResolvedTarget ResolveTarget(const std::string& path, const std::string& refusal,
                              const TFileSet& keep) {
    std::string target = path;
    struct stat st {};
    TResolvedTarget resolved;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Written through: the file the link leads to is replaced, beside itself.
            char* real = ::realpath(path.c_str(), nullptr);
            if (!real) throw Error(refusal);
            target = real;
            std::free(real);
            if (::stat(target.c_str(), &st) != 0) throw Error(refusal);
        }
        // A rename would replace a file the user may not write, so the permission is asked
        // for here; it also keeps the game's own files out of reach whatever name they have.
        if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0 || keep.Contains(IdOf(st)))
            throw Error(refusal);
        resolved.Mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw Error(refusal);
    }
    const std::size_t slash = target.rfind('/');
    resolved.Folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    resolved.Name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (resolved.Name.empty() || resolved.Name == "." || resolved.Name == "..")
        throw Error(refusal);
    return resolved;
}
} // namespace

TSafeFile::TSafeFile(const std::string& path, const std::string& shownName, const TFileSet& keep)
    : FShownName(shownName) {
    const std::string refusal = msg::CannotCreateFile(shownName);
    TResolvedTarget target = ResolveTarget(path, refusal, keep);
    const std::string& folder = target.Folder;
    FName = std::move(target.Name);
    FNew = !target.Mode;
    FFolder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (FFolder < 0) throw Error(refusal);

    if (CanNameUnnamedFiles())
        FHandle = ::openat(FFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // File systems without unnamed files get a named temporary, which a killed process leaves
    // behind.
    for (int attempt = 0; FHandle < 0 && attempt < kNameAttempts; ++attempt) {
        const std::string name = TempName();
        FHandle = ::openat(FFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FHandle >= 0)
            FTempName = name;
        else if (errno != EEXIST)
            break;
    }
    if (FHandle < 0) Fail(refusal);
    if (target.Mode) ::fchmod(FHandle, *target.Mode);
}

TSafeFile::~TSafeFile() {
    Discard();
}

void TSafeFile::Discard() {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
    if (!FTempName.empty()) ::unlinkat(FFolder, FTempName.c_str(), 0);
    FTempName.clear();
    if (FFolder >= 0) ::close(FFolder);
    FFolder = -1;
}

void TSafeFile::Fail(const std::string& message) {
    Discard();
    throw Error(message);
}

void TSafeFile::Write(const void* bytes, std::size_t count) {
    if (FHandle < 0) throw Error(msg::StreamWriteError);
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(FHandle, in + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(msg::StreamWriteError);
        done += static_cast<std::size_t>(n);
    }
}

void TSafeFile::WriteGather(std::span<const std::span<const std::uint8_t>> pieces) {
    if (FHandle < 0) throw Error(msg::StreamWriteError);
    std::vector<iovec> list;
    list.reserve(pieces.size());
    for (const auto& piece : pieces)
        if (!piece.empty()) list.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
    iovec* next = list.data();
    auto left = static_cast<int>(list.size());
    while (left > 0) {
        const ssize_t n = ::writev(FHandle, next, std::min(left, IOV_MAX));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(msg::StreamWriteError);
        auto done = static_cast<std::size_t>(n);
        while (left > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<std::uint8_t*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
}

void TSafeFile::Sync() {
    if (FHandle < 0 || ::fsync(FHandle) != 0) Fail(msg::StreamWriteError);
}

void CheckTarget(const std::string& path, const TFileSet& keep) {
    // The probe's temporary is never committed, so it goes with the probe.
    const TSafeFile probe(path, path, keep);
}

void CheckTargets(const std::vector<std::string>& paths, const TFileSet& keep) {
    std::set<std::string> probed;
    for (const std::string& path : paths) {
        const TResolvedTarget target = ResolveTarget(path, msg::CannotCreateFile(path), keep);
        if (probed.count(target.Folder)) continue;
        CheckTarget(path, keep);
        probed.insert(target.Folder);
    }
}

void TSafeFile::Commit() {
    if (FHandle < 0) throw Error(msg::StreamWriteError);
    const std::string refusal = msg::CannotCreateFile(FShownName);
    // An unnamed file for a name no file had takes that name at once: linkat puts the whole
    // file there or, when another file came meanwhile, nothing.
    if (FTempName.empty() && FNew) {
        const std::string self = "/proc/self/fd/" + std::to_string(FHandle);
        if (::linkat(AT_FDCWD, self.c_str(), FFolder, FName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const bool closed = ::close(FHandle) == 0;
            FHandle = -1;
            if (!closed) {
                // The name was free before: freeing it again leaves the target as it was.
                ::unlinkat(FFolder, FName.c_str(), 0);
                Fail(msg::StreamWriteError);
            }
            Discard();
            return;
        }
    }
    // An unnamed file gets a temporary name first: linkat cannot replace an existing target,
    // rename can.
    if (FTempName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(FHandle);
        for (int attempt = 0; FTempName.empty() && attempt < kNameAttempts; ++attempt) {
            const std::string name = TempName();
            if (::linkat(AT_FDCWD, self.c_str(), FFolder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                FTempName = name;
            else if (errno != EEXIST)
                break;
        }
        if (FTempName.empty()) Fail(refusal);
    }
    const bool closed = ::close(FHandle) == 0;
    FHandle = -1;
    if (!closed) Fail(msg::StreamWriteError);
    if (::renameat(FFolder, FTempName.c_str(), FFolder, FName.c_str()) != 0) Fail(refusal);
    FTempName.clear();
    Discard();
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    const std::string& shownName, const TFileSet& keep) {
    TSafeFile file(path, shownName, keep);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

} // namespace pelmora
