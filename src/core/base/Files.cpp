#include "core/base/Files.h"

#include "core/base/Error.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
bool SameIgnoringAsciiCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

struct DirCloser {
    DIR* d;
    ~DirCloser() {
        if (d) ::closedir(d);
    }
};

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

std::optional<std::string> FindFileAnyCase(const std::string& dir, const std::string& name) {
    if (IsRegularFile(InDir(dir, name))) return name;
    // Only a plain name is looked up by case; a name with folders in it must match exactly.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    DirCloser folder{::opendir(dir.empty() ? "." : dir.c_str())};
    if (!folder.d) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(folder.d)) {
        if (SameIgnoringAsciiCase(name, e->d_name) && IsRegularFile(InDir(dir, e->d_name))) {
            // Several candidates: take the smallest name, so the choice never depends on the
            // order in which the folder lists them.
            if (!found || e->d_name < *found) found = e->d_name;
        }
    }
    return found;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& shownName) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Error(msg::CannotOpenFile(shownName));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Error(msg::CannotOpenFile(shownName));
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::exception&) {
        ::close(fd);
        throw Error(msg::OutOfMemory);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done < bytes.size()) throw Error(msg::StreamReadError);
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    const std::string& shownName) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw Error(msg::CannotCreateFile(shownName));
    const bool ok = WriteAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) throw Error(msg::StreamWriteError);
}

void WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        const std::string& shownName) {
    // The target itself must be creatable (not a folder, not in a missing folder) before any
    // temporary file is made, so the messages stay those of a plain write.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) throw Error(msg::CannotCreateFile(shownName));
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Error(msg::CannotCreateFile(shownName));
    // Keep the old file's permission bits; a new file gets the usual ones.
    if (exists) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    const bool ok = WriteAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        ::unlink(temp.c_str());
        throw Error(msg::StreamWriteError);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw Error(msg::CannotCreateFile(shownName));
    }
}

TFileStream::TFileStream(const std::string& path, const std::string& shownName) {
    FHandle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (FHandle < 0) throw Error(msg::CannotOpenFile(shownName));
    struct stat st {};
    if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(FHandle);
        FHandle = -1;
        throw Error(msg::CannotOpenFile(shownName));
    }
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

} // namespace pelmora
