// The packed container reader over arbitrary files: opening and reading every entry must end
// in a result or a pelmora::Error, never in a crash, a sanitizer report or an allocation the
// file's size does not justify.

#include "core/base/Error.h"
#include "core/packed/PackedFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace pelmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader works on an open file: the input goes into an in-memory one, named through
    // /proc so nothing is left behind on disk.
    static const int fd = ::memfd_create("packed_fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    try {
        TPackedFile file(path, "fuzz.uop");
        TMemoryStream buffer;
        for (const auto& [hash, entry] : file.Entries()) {
            try {
                file.Read(entry, buffer);
                // The stage after zlib in compression 3 yields no more than zlib gave it.
                const auto declared = static_cast<std::size_t>(entry.DecompressedSize);
                if (entry.Compression == 3 ? buffer.Size() > declared : buffer.Size() != declared)
                    __builtin_trap();
            } catch (const Error&) {
                if (buffer.Size() != 0) __builtin_trap();
            }
        }
    } catch (const Error&) {
    }
    return 0;
}
