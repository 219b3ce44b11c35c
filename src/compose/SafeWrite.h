#pragma once

#include <functional>
#include <string>

namespace pelmora {

// Writes a file so that it is never seen half-written: `write` is given the name of a fresh
// temporary in the same folder (so the rename stays on one file system), and only when it
// returns is the temporary renamed to `path`, replacing any file of that name. When `write`
// throws (a failure, or the user's cancel), the temporary is removed and the exception passes
// on; `path` is then untouched. Fails with "Cannot create file <path>" when no temporary can be
// made there or the rename fails.
void WriteThroughTemporary(const std::string& path,
                           const std::function<void(const std::string& temporary)>& write);

} // namespace pelmora
