/*
 * Small writes gather in a 64 KiB buffer that goes to the temporary file when the next piece would
 * not fit, while large pieces bypass it. An Error from the file becomes a lasting flag, which
 * later writes test first and Close turns back into an exception before it commits.
 */
#include "codec/FileSink.h"

#include "core/base/Error.h"

namespace pelmora {

namespace {
constexpr std::size_t kBufferSize = std::size_t{1} << 16;
} // namespace

TFileSink::TFileSink(const std::string& path, const std::string& shownName, const TFileSet& keep) {
    FFile.emplace(path, shownName, keep);
    FBuffer.reserve(kBufferSize);
}

bool TFileSink::Flush() {
    if (FFailed) return false;
    try {
        if (!FBuffer.empty()) FFile->Write(FBuffer.data(), FBuffer.size());
    } catch (const Error&) {
        FFailed = true;
    }
    FBuffer.clear();
    return !FFailed;
}

bool TFileSink::Write(const void* bytes, std::size_t count) {
    if (FFailed) return false;
    // Buffered bytes must reach the file before a piece written directly, or the order would
    // change. After this test a piece of 65536 bytes or more finds the buffer empty.
    if (FBuffer.size() + count > kBufferSize && !Flush()) return false;
    if (count >= kBufferSize) {
        try {
            FFile->Write(bytes, count);
        } catch (const Error&) {
            FFailed = true;
        }
        return !FFailed;
    }
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    FBuffer.insert(FBuffer.end(), p, p + count);
    return true;
}

bool TFileSink::WriteGather(std::span<const std::span<const std::uint8_t>> pieces) {
    if (!Flush()) return false;
    try {
        FFile->WriteGather(pieces);
    } catch (const Error&) {
        FFailed = true;
    }
    return !FFailed;
}

void TFileSink::Close() {
    if (!Flush()) throw Error(msg::StreamWriteError);
    FFile->Commit();
}

} // namespace pelmora
