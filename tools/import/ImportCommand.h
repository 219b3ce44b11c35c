#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pelmora::import {

// The whole pelmora-import command: `args` without the program name. Returns the exit code: 0
// done (what it did on `out`), or the usage (-h, --help) or version printed on `out`; 1 the
// import failed (one line on `err` naming the file and frame when a frame is at fault); 2 a
// usage error, one line on `err`. Writes nothing but into --out; the game folder is only read.
int ImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pelmora::import
