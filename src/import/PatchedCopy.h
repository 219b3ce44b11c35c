#pragma once

#include "core/base/Files.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// New entries by entry number.
using TNewEntries = std::map<std::int64_t, std::vector<std::uint8_t>>;

// Where an index and data file pair lies and where its copy goes.
struct TPatchedPair {
    std::optional<std::string> Index; // the game's files; nothing: the pair starts empty
    std::optional<std::string> Data;
    std::string IndexCopy; // the copies' paths
    std::string DataCopy;
    // A file that takes its place with the pair, after it (the import's lines.txt).
    struct TBeside {
        std::string Path;
        std::string Text;
    };
    std::optional<TBeside> After;
};

// Writes a copy of the pair with `entries` added: the data file copied once (shared with the
// original where the file system offers that, else copied in the kernel, else read and
// written) and the new entries appended to it; the index copied, its records of the new
// entries pointing at them (an index shorter than an entry number grows, its new records
// absent: Start and Length -1). Every other byte of both files stays the original's. Where a
// pair of copies is already in place, the new data copy starts from the old one instead, so
// that the old index reads the new data file as it read the old. The pair (and After) is
// replaced as a unit: all written and forced to the disk beside the old ones, then the data
// file, the index and After put in place in that order; a failure or a kill at any point
// leaves the old pair drawing what it drew. The originals are only read; a copy's path that
// reaches one of `keep` or an original (by identity) is refused before anything is written:
// "Cannot create file <path>". Fails as the files do, or with "<data copy> would grow past
// 2 GiB, where the index's 32-bit positions end".
void WritePatchedPair(const TPatchedPair& pair, const TNewEntries& entries, const TFileSet& keep);

// Copies a whole file to `to` (replaced only when complete): a reflink (FICLONE) where the file
// system offers one, else copy_file_range, else reads and writes. Returns how it copied
// ("reflink", "copy_file_range", "read/write"). Fails as TSafeFile does.
std::string CopyWholeFile(const std::string& from, const std::string& to,
                          const TFileSet& keep = {});

} // namespace pelmora
