#pragma once

#include "core/base/Files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

// A file being written by an encoder, through a buffer of its own so that encoders may hand
// over small pieces. The bytes go to a temporary beside the target (see TSafeFile) that takes
// the target's place only on Close, so a failed or abandoned encoding leaves an existing file
// whole. Write and WriteGather do not throw, so they may be called from a C library's
// callback; they report a failure once and the sink stays failed.
class TFileSink {
public:
    // Checks the target and opens the temporary: fails as TSafeFile does ("Cannot create file
    // <shownName>"), for a target in `keep` too.
    TFileSink(const std::string& path, const std::string& shownName, const TFileSet& keep = {});
    // Without Close, the temporary is removed and the target stays as it was.
    ~TFileSink() = default;
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;

    bool Write(const void* bytes, std::size_t count);
    // Writes the pieces in order, each straight from where it lies.
    bool WriteGather(std::span<const std::span<const std::uint8_t>> pieces);
    bool Failed() const { return FFailed; }

    // Writes what is buffered and puts the file in place: "Stream write error" when any write
    // failed, or TSafeFile::Commit's failure.
    void Close();

private:
    bool Flush();

    std::optional<TSafeFile> FFile;
    bool FFailed = false;
    std::vector<std::uint8_t> FBuffer;
};

} // namespace pelmora
