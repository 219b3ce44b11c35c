#include "compose/SafeWrite.h"

#include "core/base/Error.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pelmora {

void WriteThroughTemporary(const std::string& path,
                           const std::function<void(const std::string& temporary)>& write) {
    // A dot name beside the target, made unique by mkstemp; the writer reopens it by name.
    const std::size_t slash = path.rfind('/');
    const std::size_t split = slash == std::string::npos ? 0 : slash + 1;
    std::string pattern = path.substr(0, split) + "." + path.substr(split) + ".part-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw Error(msg::CannotCreateFile(path));
    // mkstemp makes the file private; the finished file gets what a plain create gives.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    const std::string temporary(name.data());
    try {
        write(temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw Error(msg::CannotCreateFile(path));
    }
}

} // namespace pelmora
