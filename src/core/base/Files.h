#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// `name` taken relative to `dir`; an empty dir is the working directory and an absolute name
// stays as it is.
std::string InDir(const std::string& dir, const std::string& name);

bool IsRegularFile(const std::string& path);

// Game folders copied from a system whose names match in any letter case keep names such as
// "Anim.idx": finds `name` in `dir` as a regular file, the exact name first, then any name that
// differs only in ASCII letter case. Returns the name as it stands in the folder.
std::optional<std::string> FindFileAnyCase(const std::string& dir, const std::string& name);

// Reads a whole file. Fails with "Cannot open file <shownName>", or "Stream read error" when
// the file yields fewer bytes than its size.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const std::string& shownName);

// Creates or replaces a file with the given bytes. Fails with "Cannot create file <shownName>"
// or "Stream write error"; the failed file may be left incomplete.
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    const std::string& shownName);

// As WriteWholeFile, but the bytes go to a temporary file beside the target, which is renamed
// over it only when complete: a failed write never destroys the old file.
void WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        const std::string& shownName);

// A file held open read-only for the life of the object.
class TFileStream {
public:
    // Fails with "Cannot open file <shownName>".
    TFileStream(const std::string& path, const std::string& shownName);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Size() const;
    // Reads up to count bytes at offset; returns how many were read, -1 on failure.
    std::int64_t ReadAt(std::int64_t offset, void* destination, std::size_t count) const;

private:
    int FHandle = -1;
};

} // namespace pelmora
