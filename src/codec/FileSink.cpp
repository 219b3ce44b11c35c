#include "codec/FileSink.h"

#include "core/base/Error.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace pelmora {

namespace {
constexpr std::size_t kBufferSize = std::size_t{1} << 16;

// writev until every byte of the pieces is out; false on a failure.
bool WriteAllGathered(int fd, iovec* pieces, int count) {
    while (count > 0) {
        const ssize_t n = ::writev(fd, pieces, std::min(count, IOV_MAX));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        auto left = static_cast<std::size_t>(n);
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<std::uint8_t*>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return true;
}
} // namespace

TFileSink::TFileSink(const std::string& path, const std::string& shownName) {
    FHandle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) throw Error(msg::CannotCreateFile(shownName));
    FBuffer.reserve(kBufferSize);
}

TFileSink::~TFileSink() {
    if (FHandle >= 0) ::close(FHandle);
}

bool TFileSink::Flush() {
    if (FFailed) return false;
    iovec piece{FBuffer.data(), FBuffer.size()};
    if (!FBuffer.empty() && !WriteAllGathered(FHandle, &piece, 1)) FFailed = true;
    FBuffer.clear();
    return !FFailed;
}

bool TFileSink::Write(const void* bytes, std::size_t count) {
    if (FFailed) return false;
    if (FBuffer.size() + count > kBufferSize && !Flush()) return false;
    if (count >= kBufferSize) {
        iovec piece{const_cast<void*>(bytes), count};
        if (!WriteAllGathered(FHandle, &piece, 1)) FFailed = true;
        return !FFailed;
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    FBuffer.insert(FBuffer.end(), p, p + count);
    return true;
}

bool TFileSink::WriteGather(std::span<const std::span<const std::uint8_t>> pieces) {
    if (!Flush()) return false;
    std::vector<iovec> list;
    list.reserve(pieces.size());
    for (const auto& piece : pieces)
        if (!piece.empty()) list.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
    if (!WriteAllGathered(FHandle, list.data(), static_cast<int>(list.size()))) FFailed = true;
    return !FFailed;
}

void TFileSink::Close() {
    const bool flushed = Flush();
    const bool closed = ::close(FHandle) == 0;
    FHandle = -1;
    if (!flushed || !closed) throw Error(msg::StreamWriteError);
}

} // namespace pelmora
